/*
 * Reads form text into a tree of objects, properties and values by recursive descent, working
 * directly on the characters without a separate list of tokens. Each entry point at the end makes
 * one Parser, which carries the position, the line and the name of the property being read through
 * all its methods. Peek moves over blanks and comments and counts lines, and the other methods
 * look ahead through it, except inside a text, where blanks matter. The first mistake throws an
 * EReadError built from that shared state, so no partial tree is returned.
 */
#include "platform/core/gbk.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/form_text.h"

namespace pelmora {
namespace {

using Kind = FormValue::Kind;

/// Keeps a damaged file from exhausting the stack.
constexpr int kMaxDepth = 64;

/// Older files give Chinese as the codes of its GBK bytes.
QString JoinByteCodes(const QString& text) {
  // A character above 0xFF cannot be a single byte, so such a text is taken as it stands.
  // Otherwise each character is one byte: #214#208 becomes 中.
  if (std::ranges::any_of(text, [](QChar c) { return c.unicode() > 0xFF; })) return text;
  const QString decoded = FromGbk(text.toLatin1());
  return std::ranges::any_of(decoded, [](QChar c) { return c.isSurrogate(); }) ? text : decoded;
}

class Parser {
 public:
  Parser(const QString& text, const QString& file) : text_(text), file_(file) {}

  // Peek runs first so that trailing blanks and comments do not count as content. The position is
  // checked as well, because a null character within the text also looks like the end.
  bool AtEnd() { return Peek().isNull() && position_ >= text_.size(); }

  void ExpectEnd() {
    if (!AtEnd()) Fail("nothing more expected");
  }

  FormObject Object(int depth = 0) {
    FormObject object;
    object.inherited = TakeKeyword("inherited");
    if (!object.inherited && !TakeKeyword("object")) Fail("'object', 'inherited' or 'end' expected");
    // Objects and values share one depth count: a property's value lies one deeper than its
    // object. Depth 64 still passes and 65 fails.
    CheckDepth(depth);
    object.file = file_;
    object.line = line_;
    Heading(object);
    while (!TakeKeyword("end")) {
      // Properties and children may be mixed in the text, but they go into two lists, each of
      // which keeps its own order.
      if (AtKeyword("object") || AtKeyword("inherited")) {
        object.children.push_back(Object(depth + 1));
      } else {
        object.properties.push_back(Property(depth));
      }
    }
    return object;
  }

  FormValue Value(int depth = 0) {
    CheckDepth(depth);
    if (AtText()) return {Kind::kText, Text()};
    if (Take('[')) return Sequence(Kind::kSet, ']', depth);
    if (Take('(')) return Sequence(Kind::kList, ')', depth);
    if (Take('<')) return Collection(depth);
    if (Take('{')) return Binary();
    return {Kind::kWord, Word("a value")};
  }

 private:
  void Heading(FormObject& object) {
    object.class_name = Word("a name");
    // The first word is the class unless a colon follows. In "edtNote: TEdit [0]" it is first
    // stored as the class, then moved to the name when TEdit takes its place.
    if (Take(':')) object.name = std::exchange(object.class_name, Word("a class name"));
    if (!Take('[')) return;
    object.index = StrToIntDef(Word("a number"), -1);
    Expect(']');
  }

  FormProperty Property(int depth) {
    FormProperty property;
    // Within a collection's item this still holds the name of the outer property, which must not
    // be blamed if the inner name is missing.
    property_.clear();
    property.name = property_ = Word("a property or 'end'");
    property.line = line_;
    Expect('=');
    property.value = Value(depth + 1);
    property_.clear();
    return property;
  }

  FormValue Sequence(Kind kind, QChar close, int depth) {
    FormValue value{kind};
    while (!Take(close)) {
      value.items.push_back(Value(depth + 1));
      // The comma is optional, so ('a' 'b') and ('a', 'b') give the same list. A missing bracket
      // at the end of the text fails in Value, which ends the loop.
      Take(',');
    }
    return value;
  }

  FormValue Collection(int depth) {
    FormValue value{Kind::kCollection};
    while (!Take('>')) {
      if (!TakeKeyword("item")) Fail("'item' or '>' expected");
      // The reference stays valid while the item fills, because nested collections grow vectors of
      // their own and not this one.
      FormValue& item = value.items.emplace_back(FormValue{Kind::kItem});
      while (!TakeKeyword("end")) item.properties.push_back(Property(depth));
    }
    return value;
  }

  FormValue Binary() {
    FormValue value{Kind::kBinary};
    while (!Take('}')) value.text += Word("hexadecimal digits");
    return value;
  }

  bool AtText() { return Peek() == '\'' || Peek() == '#'; }

  QString Text() {
    QString text;
    bool has_byte_codes = false;
    do {
      if (!AtText()) Fail("a text expected");
      // Current is used here and not Peek, so a blank ends the text. That keeps 'a' 'b' two items,
      // while 'a'#13'b' is one.
      while (Current() == '\'' || Current() == '#') {
        const bool is_code = text_[position_++] == '#';
        text += is_code ? Code() : Quoted();
        // Code returns exactly one character, so back() is the one just added. A quoted piece may
        // be empty, but then is_code is false and back() is not reached.
        has_byte_codes |= is_code && text.back().unicode() >= 0x80;
      }
    } while (Take('+'));
    return has_byte_codes ? JoinByteCodes(text) : text;
  }

  QString Code() {
    const qsizetype start = position_;
    while (IsDigit(Current())) ++position_;
    const int code = StrToIntDef(text_.mid(start, position_ - start), -1);
    if (code < 0 || code > 0xFFFF) Fail("a character code expected");
    return QChar(code);
  }

  QString Quoted() {
    QString text;
    for (;;) {
      // Line breaks are left for Peek to count; stepping over one here would put later error
      // messages on the wrong line.
      if (position_ >= text_.size() || Current() == '\n') Fail("the text does not end on its line");
      const QChar c = text_[position_++];
      // A quote followed by another stands for one apostrophe: 'it''s' gives it's. Any other quote
      // closes the text.
      if (c == '\'' && Current() != '\'') return text;
      if (c == '\'') ++position_;
      text += c;
    }
  }

  QStringView PeekWord() {
    Peek();
    // The plus sign belongs to words so that 1E+5 stays whole. This does not disturb joined texts,
    // since Text takes its plus itself.
    qsizetype end = position_;
    while (end < text_.size() && (text_[end].isLetterOrNumber() || QStringView(u"_.$-+").contains(text_[end]))) ++end;
    return QStringView(text_).mid(position_, end - position_);
  }

  QString Word(const QString& wanted) {
    const QStringView word = PeekWord();
    if (word.isEmpty()) Fail(wanted + " expected");
    position_ += word.size();
    return word.toString();
  }

  // Compares the whole word, so a property called EndDate is not mistaken for "end".
  bool AtKeyword(const char* keyword) { return PeekWord().compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }

  bool TakeKeyword(const char* keyword) {
    if (!AtKeyword(keyword)) return false;
    position_ += qstrlen(keyword);
    return true;
  }

  bool Take(QChar c) {
    if (Peek() != c) return false;
    ++position_;
    return true;
  }

  void Expect(QChar c) {
    if (!Take(c)) Fail(QString("'%1' expected").arg(c));
  }

  QChar Current() const { return position_ < text_.size() ? text_[position_] : QChar(); }

  /// The next character after blanks and comments.
  QChar Peek() {
    for (bool in_comment = false; position_ < text_.size(); ++position_) {
      if (Current() == '\n') {
        ++line_;
        in_comment = false;
      } else if (Current() == '/' && QStringView(text_).mid(position_).startsWith(u"//")) {
        in_comment = true;
      } else if (!in_comment && !Current().isSpace()) {
        break;
      }
    }
    return Current();
  }

  void CheckDepth(int depth) const {
    if (depth > kMaxDepth) Fail("nested too deeply");
  }

  [[noreturn]] void Fail(const QString& what) const { throw ReadErrorAt(file_, line_, property_, what); }

  // Both are references, so the caller's strings must outlive the parser.
  const QString& text_;
  const QString& file_;
  QString property_;
  qsizetype position_ = 0;
  int line_ = 1;
};

}  // namespace

EReadError ReadErrorAt(const QString& file, int line, const QString& property, const QString& what) {
  const QString place = file.isEmpty() ? QString("line %1").arg(line) : QString("%1, line %2").arg(file).arg(line);
  return EReadError(place + (property.isEmpty() ? "" : ", " + property) + ": " + what);
}

bool FormValue::operator==(const FormValue& other) const = default;

const FormProperty* FormObject::Find(const QString& property_name) const {
  const auto found =
      std::ranges::find_if(properties, [&](const auto& each) { return SameText(each.name, property_name); });
  return found == properties.end() ? nullptr : &*found;
}

FormObject ParseFormObject(const QString& text, const QString& file) {
  Parser parser(text, file);
  FormObject object = parser.Object();
  parser.ExpectEnd();
  return object;
}

std::vector<FormObject> ParseFormObjects(const QString& text, const QString& file) {
  Parser parser(text, file);
  // Unlike ParseFormObject, which needs exactly one object, this accepts an empty text and returns
  // an empty list.
  std::vector<FormObject> objects;
  while (!parser.AtEnd()) objects.push_back(parser.Object());
  return objects;
}

FormValue ParseFormValue(const QString& text, const QString& file) {
  Parser parser(text, file);
  FormValue value = parser.Value();
  parser.ExpectEnd();
  return value;
}

}  // namespace pelmora
