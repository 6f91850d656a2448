// Opens the module's forms one after the other, with data in them, for the gallery and for the test of every form.
#pragma once

#include <QTemporaryDir>
#include <vector>

#include "host/database/installation.h"
#include "host/host.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"

namespace pelmora {

/// A host on a new database in a temporary home, with the administrator signed in.
class TourHost {
 public:
  explicit TourHost(WithSample sample) : host_(Install(home_.path(), sample)) { host_.SignIn(kAdministrator); }

  Host& operator*() { return host_; }
  Host* operator->() { return &host_; }

 private:
  static std::unique_ptr<Connection> Install(const QString& home, WithSample sample);

  QTemporaryDir home_;
  Host host_;
};

/// Every registered form that can be shown by itself, which bases and the module's main window cannot.
std::vector<const TClass*> ShowableForms();

/// Shows a new form of the class: a report with its query run, a document with the last one stored.
Owned<TForm> ShowWithData(const TClass& form_class, Connection& database);

/// The sample stores no analysis and no plan. One of each kind is made and saved through its window, as a planner
/// would, so that the analyses and the reports that read them show one.
void AnalyseSample(Connection& database);

}  // namespace pelmora
