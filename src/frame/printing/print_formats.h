// The print formats of one form: its rows of PRINTS.
#pragma once

#include <functional>

#include "frame/printing/print_run.h"
#include "platform/core/sql.h"

namespace pelmora {

class TMenuItem;

inline constexpr char kStandardFormat[] = "标准格式";

/// A form that has no row is offered kStandardFormat, which `make_standard` derives anew for each print. It gets a
/// row only when the user begins to manage the formats. The list is read once, when it is first needed.
class PrintFormats {
 public:
  struct Format {
    QString name;
    bool is_default = false;
  };

  /// The formats belong to the report's owner.
  PrintFormats(TfrReport& report, std::function<QByteArray()> make_standard)
      : report_(report), make_standard_(std::move(make_standard)) {}

  /// The one that was the default when they were read comes first.
  const QList<Format>& List();
  /// False, with a message, when there is none.
  bool CheckAny();
  /// Replaces the menu's items from `first` on by one for each format.
  void FillMenu(TMenuItem& menu, int first, const std::function<void(const QString& name)>& on_click);
  /// Into the report; an empty name is the first. False, with a message, when there is no such format.
  bool Load(const QString& name);
  /// Gives the offered standard format its row.
  void StoreStandard();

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
  std::optional<QByteArray> Read(const QString& name);
  bool OffersStandard();

  TfrReport& report_;
  std::function<QByteArray()> make_standard_;
  QList<Format> formats_;
  bool is_listed_ = false;
  bool offered_standard_ = false;
};

}  // namespace pelmora
