// The text format of form files, grid layouts, designer layouts and the clipboard, as a tree without any classes.
//
//   inherited fdZZD: TfdZZD             // `object` makes a component, `inherited` changes one that exists
//     Caption = '制令单'                 // '' is an apostrophe, #13#10 are character codes, + joins texts
//     object edtNote: TEdit [0]         // [n] is the place among its siblings
//       Anchors = [akLeft, akRight]
//       Font.Color = clRed
//       OnChange = edtNoteChange
//       Items.Strings = ('a' 'b')
//       Columns = < item Width = 80 end item Width = 60 end >
//       Picture = {89504E47}
//     end
//   end
//
// Line breaks mean nothing, except that a text ends at one unless + follows.
#pragma once

#include <QString>
#include <vector>

#include "platform/core/exception.h"

namespace pelmora {

/// Names the file and line, and the property where there is one.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

EReadError ReadErrorAt(const QString& file, int line, const QString& property, const QString& what);

struct FormProperty;

struct FormValue {
  enum class Kind { kWord, kText, kSet, kList, kCollection, kItem, kBinary };

  Kind kind = Kind::kWord;
  QString text = {};                          ///< a number or name, a text, or hexadecimal digits
  std::vector<FormValue> items = {};          ///< of a set, list or collection
  std::vector<FormProperty> properties = {};  ///< of a collection's item

  bool operator==(const FormValue& other) const;
};

struct FormProperty {
  QString name;
  FormValue value;
  int line = 0;

  bool operator==(const FormProperty& other) const { return name == other.name && value == other.value; }
};

struct FormObject {
  bool inherited = false;
  QString name;
  QString class_name;
  int index = -1;
  std::vector<FormProperty> properties;
  std::vector<FormObject> children;
  QString file;
  int line = 0;

  /// In any letter case; null when there is none.
  const FormProperty* Find(const QString& property_name) const;
};

// A file's bytes become text through FromUtf8OrGbk. `file` only serves error messages. Each raises EReadError.
FormObject ParseFormObject(const QString& text, const QString& file = {});
std::vector<FormObject> ParseFormObjects(const QString& text, const QString& file = {});
FormValue ParseFormValue(const QString& text, const QString& file = {});

QString FormatFormObject(const FormObject& object);
QString FormatFormValue(const FormValue& value);

}  // namespace pelmora
