// The designer of print formats, which the host lends to its module. It keeps them in the table PRINTS.
#pragma once

#include "platform/report/report.h"

namespace pelmora {

class Connection;

class FormatDesigner final : public TfrReportDesigner {
 public:
  explicit FormatDesigner(Connection& database) : database_(database) {}

  void Design(TfrReport& report) override;

 private:
  void Store(const QString& name, const QString& owner, const QByteArray& format);

  Connection& database_;
};

}  // namespace pelmora
