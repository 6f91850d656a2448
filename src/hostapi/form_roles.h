// What the host and the openers need of a document or a report, without knowing their classes.
// A form takes a role by deriving from it as well.
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

/// The Tag of a form whose construction refused the user.
inline constexpr int kRefusedTag = -99;

class DocumentRole {
 public:
  /// Loads the stored document of that number.
  virtual void OpenBill(const QString& number) = 0;

 protected:
  virtual ~DocumentRole();
};

class ReportRole {
 public:
  virtual void SetFilter(const Sql& filter) = 0;
  virtual void RefreshData() = 0;
  /// As a click on "立即查询".
  virtual void RunQuery() = 0;
  /// As a click on "查询条件".
  virtual void AskConditions() = 0;
  /// Whether the result has a row that is no total.
  virtual bool HasDataRows() = 0;

 protected:
  virtual ~ReportRole();
};

}  // namespace pelmora
