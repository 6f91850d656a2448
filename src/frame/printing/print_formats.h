// The print formats of one form: its rows of PRINTS.
#pragma once

#include <functional>

#include "frame/printing/print_run.h"
#include "platform/core/sql.h"

namespace pelmora {

class TMenuItem;

/// The name of the format that a form is given before anyone designs one.
inline constexpr char kStandardFormat[] = "标准格式";

/// The list is read when the form is made; the operations below keep it in step with the table.
class PrintFormats {
 public:
  struct Format {
    QString name;
    bool is_default = false;
  };

  /// The formats belong to the report's owner.
  explicit PrintFormats(TfrReport& report) : report_(report) {}

  /// Reads the list anew; the default comes first.
  void Read();
  const QList<Format>& List();
  /// False, with a message, when there is none.
  bool CheckAny();
  /// Where a menu shows the default format: a document's menu follows the list, a report's ends with it.
  enum class DefaultAt { kFirst, kLast };
  /// Replaces the menu's items from `first` on by one for each format.
  void FillMenu(TMenuItem& menu, int first, const std::function<void(const QString& name)>& on_click,
                DefaultAt place = DefaultAt::kFirst);
  /// Into the report; an empty name is the first. False, with a message, when the format is missing or damaged.
  bool Load(const QString& name);

  // They take a place in the list. A failure is shown, and leaves the list as it was.
  void Design(int index);
  void Rename(int index, const QString& name);
  void Delete(int index);
  void MakeDefault(int index);
  /// It gets its row when the designer stores it.
  void Add(const QString& name);

 private:
  QString Owner() const { return report_.Owner()->Name(); }
  Sql IsFormat(const QString& name) const { return {" WHERE owner=? AND name=?", {Owner(), name}}; }
  std::optional<QByteArray> ReadData(const QString& name);

  TfrReport& report_;
  QList<Format> formats_;
  bool is_listed_ = false;
};

}  // namespace pelmora
