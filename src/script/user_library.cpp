/*
 * Keeps the aliases and functions of a library in two lists, compiles them on demand and stores
 * them in a settings file. The library is the scope of its entries: through it they reach the
 * variables, the registered functions and each other. A change invalidates all entries, and
 * Validate compiles them again. Between BeginUpdate and EndUpdate neither happens, which lets a
 * file be read in whatever order its entries stand. Whether one entry uses another is decided by
 * searching the source text, not by compiled links.
 */
#include "script/user_library.h"

#include <algorithm>

#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"
#include "script/dialogs/dialogs.h"
#include "script/errors.h"
#include "script/function_registry.h"
#include "script/settings_file.h"
#include "script/text_utilities.h"
#include "script/variables.h"

namespace pelmora {
namespace {

constexpr char kAliasSection[] = "Aliases";
constexpr char kFunctionSection[] = "Functions";

/// Collects the keys of one entry. Its own key holds its source, unless a description or a first line follows.
struct EntryReader {
  void ReadKey(const QString& property, const QString& text) {
    const bool is_description = SameText(property, "Descr");
    const int line = StrToIntDef(property, -1);
    // A description that comes after the lines must not wipe them, hence has_lines.
    if (line == 1 || (is_description && !has_lines)) entry.Source().Clear();
    if (is_description) entry.Descr = text;
    // For Descr the number is -1, so it ends here.
    if (line < 1) return;
    entry.Source().Add(text);
    has_lines = true;
  }

  TEvalObj& entry;
  bool has_lines = false;
};

}  // namespace

TEvalObj* TScriptExprList::Find(const QString& name) const {
  const auto found = std::ranges::find_if(entries_, [&](const auto& entry) { return SameText(entry->Name(), name); });
  return found == entries_.end() ? nullptr : found->get();
}

TEvalObj& TScriptExprList::Add(const QString& name, const QStringList& lines) {
  if (Find(name)) throw EMathParserError(_msgDuplicateIdent);
  // The entry joins the list only after its source was accepted. If SetSource raises, the entry is
  // freed and the list is as before.
  auto entry = std::make_unique<TEvalObj>(static_cast<ScriptScope&>(library_), name);
  if (!lines.isEmpty()) entry->SetSource(lines);
  return *entries_.emplace_back(std::move(entry));
}

TEvalObj& TScriptExprList::AddExpr(const QString& name, const QString& text) {
  TEvalObj* entry = Find(name);
  if (!entry) return Add(name, SplitLines(text));
  entry->SetSourceStr(text);
  return *entry;
}

void TScriptExprList::RemoveFunc(const TEvalObj& entry) {
  if (library_.IsReferenced(entry)) throw EMathParserError(_msgReferenceError);
  const auto place = std::ranges::find(entries_, &entry, &std::unique_ptr<TEvalObj>::get);
  if (place == entries_.end()) return;
  // Holds the entry until it has left the list, so its destructor runs when Find and Entries no
  // longer see it.
  const std::unique_ptr<TEvalObj> removed = std::move(*place);
  entries_.erase(place);
}

// The list is already empty when the entries are destroyed. References between them are not
// checked, since all go together.
void TScriptExprList::ClearEntries() { const auto removed = std::exchange(entries_, {}); }

void TScriptExprList::ReadItemsFrom(const IniFile& file, const QString& section) {
  std::optional<EntryReader> reader;
  for (const QString& key : file.Keys(section)) {
    const QString text = file.ReadString(section, key);
    if (!key.startsWith(u'@')) {
      // Without a reader the "@" keys that follow are skipped. So a name that comes twice keeps
      // its first entry, and the properties of the second do not mix into it.
      reader.reset();
      if (!Find(key)) reader.emplace(Add(key, {text}));
    } else if (const auto property = reader ? PropertyOfKey(key, reader->entry.Name()) : std::nullopt) {
      reader->ReadKey(*property, text);
    }
  }
}

void TScriptExprList::WriteItemsTo(IniFile& file, const QString& section) const {
  file.EraseSection(section);
  for (const auto& entry : entries_) {
    // The number counts the lines and the description. Descr is written even when empty, because
    // on reading it is what clears this number from an entry without lines.
    file.WriteInteger(section, entry->Name(), entry->Source().Count() + 1);
    file.WriteString(section, ItemKey(entry->Name(), "Descr"), entry->Descr);
    WriteSourceLines(file, section, entry->Name(), entry->Source().Lines());
  }
}

PELMORA_PUBLISH(TScriptUserLib) {
  PROPERTY(IniFile);
  PROPERTY(RegFuncs);
  PROPERTY(Variables);
}

void TScriptUserLib::SetRegFuncs(TScriptRegFuncs* functions) {
  // The new registry is in place before the entries let go of the old one.
  if (functions != functions_) DisconnectFrom(std::exchange(functions_, functions).get());
}

void TScriptUserLib::SetVariables(TScriptVars* variables) {
  if (variables != variables_) DisconnectFrom(std::exchange(variables_, variables).get());
}

void TScriptUserLib::DisconnectFrom(const TComponent* component) {
  for (TEvalObj* entry : Entries()) entry->DisconnectFrom(component);
}

TVarsList* TScriptUserLib::ProvideVarsList() { return variables_ ? &variables_->VarsList : nullptr; }

// A list of its own, aliases first. The pointers hold until an entry is removed; adding one does
// not move the others.
std::vector<TEvalObj*> TScriptUserLib::Entries() const {
  std::vector<TEvalObj*> entries;
  for (const TScriptExprList* list : {&Aliases, &Functions})
    for (const auto& entry : list->entries_) entries.push_back(entry.get());
  return entries;
}

Variant TScriptUserLib::CallFunction(const QString& name, ArgArray arguments) {
  TEvalObj* function = Functions.Find(name);
  if (!function) throw EFuncNotFound(_msgFuncNotFound + ": " + name);
  return function->F(arguments);
}

// An entry that names only itself does not count, so a recursive function can be removed or
// renamed. Mentions in strings and "//" comments do not count either.
bool TScriptUserLib::IsReferenced(const TEvalObj& entry) const {
  return std::ranges::any_of(Entries(), [&](const TEvalObj* other) {
    return other != &entry && FindIdentInScript(other->Source().Lines(), entry.Name());
  });
}

void TScriptUserLib::ApproveRename(const TEvalObj& entry, const QString& name) {
  RequireUsableName(name);
  // The other sources would go on using the old name.
  if (IsReferenced(entry)) throw EMathParserError(_msgReferenceError);
  if (HasIdent(name)) throw EMathParserError(_msgDuplicateIdent);
}

void TScriptUserLib::EndUpdate() {
  // Stops at zero, so one call too many does no harm. After two BeginUpdate calls the first
  // EndUpdate leaves 1, and only the second invalidates the entries.
  update_count_ = std::max(update_count_ - 1, 0);
  Invalidate();
}

// An entry that raises ends the loop, and those after it are not compiled. ApproveSource comes
// here without force, so entries that are still valid need not be invalidated first.
void TScriptUserLib::Validate(bool force) {
  if (force) Invalidate();
  for (TEvalObj* entry : Entries()) entry->ValidateOperation();
}

void TScriptUserLib::Invalidate() {
  if (update_count_ > 0) return;
  for (TEvalObj* entry : Entries()) entry->InvalidateOperation();
}

void TScriptUserLib::SetIniFile(const QString& name) {
  // While the component is loading only the name is kept, and Loaded does the reading.
  if (std::exchange(ini_file_, name) != name && !IsLoading() && !IsDesigning()) ReadUserLibFrom(name);
}

void TScriptUserLib::Loaded() {
  if (!IsDesigning()) Guarded([this] { ReadUserLibFrom(ini_file_); });
}

void TScriptUserLib::ReadUserLibFrom(const QString& file_name) {
  if (!FindFile(file_name)) return;
  // Opened before the lists are cleared, so a failure to open keeps the old entries.
  const auto file = OpenSettingsFile(file_name);
  Aliases.ClearEntries();
  Functions.ClearEntries();
  // An entry may use one that stands further down. The updates resume even when reading raises.
  BeginUpdate();
  const ScopeExit resume([this] { EndUpdate(); });
  Aliases.ReadItemsFrom(file, kAliasSection);
  Functions.ReadItemsFrom(file, kFunctionSection);
}

void TScriptUserLib::WriteUserLibTo(const QString& file_name) const {
  if (file_name.isEmpty()) return;
  auto file = OpenSettingsFile(file_name);
  Aliases.WriteItemsTo(file, kAliasSection);
  Functions.WriteItemsTo(file, kFunctionSection);
  file.Save();
}

void TScriptUserLib::Edit() { EditUserLibrary(*this); }

}  // namespace pelmora
