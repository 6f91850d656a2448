/*
 * Prints a form tree in the syntax that the parser reads, indenting two blanks for each depth.
 * Objects, properties and values call one another down the tree, and each returns its text without
 * a closing line break. The caller puts NewLine in front of what belongs on a line of its own, so
 * a printer can start right behind "Name = ".
 */
#include "platform/core/text.h"
#include "platform/ui/form_text.h"

namespace pelmora {
namespace {

using Kind = FormValue::Kind;

constexpr int kDigitsPerLine = 64;

QString NewLine(int depth) { return kLineBreak + QString(depth * 2, ' '); }

bool NeedsCode(const QString& text, qsizetype i) {
  const QChar c = text[i];
  // Both halves of a surrogate pair stay inside the quotes. A half on its own is no valid
  // character and is written as a code; being above 0xFF, it also keeps the parser from taking the
  // codes for GBK bytes.
  if (c.isHighSurrogate()) return i + 1 == text.size() || !text[i + 1].isLowSurrogate();
  if (c.isLowSurrogate()) return i == 0 || !text[i - 1].isHighSurrogate();
  // Line breaks must become codes, because a quoted text may not run past its line.
  return c < u' ';
}

QString PrintText(const QString& text) {
  QString printed;
  QString run;
  // Closes the quoted piece before each code: a, CR, LF, b comes out as 'a'#13#10'b'.
  const auto end_run = [&] { printed += run.isEmpty() ? QString() : QuotedStr(std::exchange(run, {})); };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (NeedsCode(text, i)) {
      end_run();
      printed += '#' + QString::number(text[i].unicode());
    } else {
      run += text[i];
    }
  }
  end_run();
  // An empty text still needs its quotes, since the parser expects a value after the equals sign.
  return printed.isEmpty() ? "''" : printed;
}

QString PrintValue(const FormValue& value, int depth);

QString PrintProperties(const std::vector<FormProperty>& properties, int depth) {
  QString printed;
  for (const FormProperty& property : properties)
    printed += NewLine(depth) + property.name + " = " + PrintValue(property.value, depth);
  return printed;
}

QString PrintItems(const FormValue& value, int depth) {
  QString printed;
  // Items are parted by line breaks alone, as the parser does not need commas.
  for (const FormValue& item : value.items) printed += NewLine(depth) + PrintValue(item, depth);
  return printed;
}

QString PrintValue(const FormValue& value, int depth) {
  switch (value.kind) {
    case Kind::kWord: return value.text;
    case Kind::kText: return PrintText(value.text);
    case Kind::kSet: {
      QStringList members;
      for (const FormValue& item : value.items) members << PrintValue(item, depth);
      return '[' + members.join(", ") + ']';
    }
    case Kind::kList: return '(' + PrintItems(value, depth + 1) + ')';
    case Kind::kCollection: return '<' + PrintItems(value, depth + 1) + '>';
    case Kind::kItem: return "item" + PrintProperties(value.properties, depth + 1) + NewLine(depth) + "end";
    case Kind::kBinary: {
      QString lines;
      // Only the layout is split here; the parser joins the pieces again.
      for (qsizetype i = 0; i < value.text.size(); i += kDigitsPerLine)
        lines += NewLine(depth + 1) + value.text.mid(i, kDigitsPerLine);
      return '{' + lines + '}';
    }
  }
  return {};
}

QString PrintObject(const FormObject& object, int depth) {
  QString printed = object.inherited ? "inherited " : "object ";
  if (!object.name.isEmpty()) printed += object.name + ": ";
  printed += object.class_name;
  // An index of -1 means that no place was given, so none is printed.
  if (object.index >= 0) printed += QString(" [%1]").arg(object.index);
  printed += PrintProperties(object.properties, depth + 1);
  for (const FormObject& child : object.children) printed += NewLine(depth + 1) + PrintObject(child, depth + 1);
  return printed + NewLine(depth) + "end";
}

}  // namespace

QString FormatFormObject(const FormObject& object) { return PrintObject(object, 0) + kLineBreak; }

QString FormatFormValue(const FormValue& value) { return PrintValue(value, 0); }

}  // namespace pelmora
