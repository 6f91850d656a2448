// pelmora-bench plan: drives the real production plan, without a display, and prints what each step cost.

#include <sys/resource.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "generated_factory.h"
#include "host/database/installation.h"
#include "host/host.h"
#include "planning/analysis/production_plan.h"
#include "planning/planning_classes.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/ui/application.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/inspection.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

constexpr char kUsage[] =
    "usage: pelmora-bench plan [--home DIR] [--db DB] [--depth N] [--generate ORDERS] [--run-only]";
constexpr int kDefaultOrders = 200;

/// Plays the planner in the order picker. Any message means that a step went wrong.
class Planner : public ModalPresenter {
 public:
  Planner() { SetModalPresenter(this); }
  ~Planner() override { SetModalPresenter(nullptr); }

  void RunForm(TForm& picker) override {
    if (!plan || plan->panelDDSelect->ParentForm() != &picker) throw Exception(picker.Caption() + " wants an answer");
    plan->For1->SetDateTime(EncodeDate(1900, 1, 1));
    plan->To1->SetDateTime(EncodeDate(2999, 1, 1));
    plan->FindComponent<TButton>("btnGetSelect")->Click();
    plan->selectGrid->SelectRow(1, plan->selectGrid->GetMaxPos() - 1);
    plan->FindComponent<TButton>("btnOk")->Click();
    picker.FinishModal();
  }
  int RunMessage(const MessageRequest& request) override {
    messages += request.text;
    return mrCancel;
  }

  /// Answers the seconds that the step took, with the painting that follows it.
  double Time(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    Application().ProcessMessages();
    if (!messages.isEmpty()) throw Exception(messages.join(u'\n'));
    return timer.nsecsElapsed() / 1e9;
  }

  TfdMPSDan3* plan = nullptr;
  QStringList messages;
};

rusage Usage(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  return usage;
}

double PeakMebibytes() { return Usage().ru_maxrss / 1024.0; }

/// What the process holds in memory now: pages that a step took and no longer uses count while the heap keeps them.
double ResidentMebibytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = fopen("/proc/self/statm", "r")) {
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// `run_only` leaves the database as it was, for another measurement of the run.
void MeasurePlan(const QString& location, const QString& depth, bool run_only) {
  Planner planner;
  Host host(OpenDatabase(location));
  host.SignIn(kAdministrator);
  KeepHostObjects(host.AttachInfo());
  RegisterPlanningClasses();
  auto& plan = dynamic_cast<TfdMPSDan3&>(*OpenBillForm(TfdMPSDan3::Class()));
  planner.plan = &plan;
  for (TComboBox* box : {plan.cbxDDFX.get(), plan.cbxCGFX.get(), plan.cbxSCFX.get()}) box->SetText("净需求量");
  plan.cbxFloor->SetText(depth);
  planner.Time([&] { plan.FindComponent<TButton>("SpeedButton1")->Click(); });

  const qint64 statements_before = HostDB->GetConnection().StatementCount();
  // The pages that the system had to hand the process during the run: fresh memory costs time, not instructions.
  // Those that the click's own thread waited for are counted apart: another thread may fault pages in for it.
  const long faults_before = Usage().ru_minflt, own_faults_before = Usage(RUSAGE_THREAD).ru_minflt;
  const double run = planner.Time([&] { plan.btnRunFX->Click(); });
  const long faults = Usage().ru_minflt - faults_before;
  const long own_faults = Usage(RUSAGE_THREAD).ru_minflt - own_faults_before;
  const qint64 statements = HostDB->GetConnection().StatementCount() - statements_before;
  const double peak = PeakMebibytes(), resident = ResidentMebibytes();
  if (run_only) {
    printf(
        "tree_rows %d\nrun_s %.3f\nrun_faults %ld\nrun_own_faults %ld\nrun_statements %lld\npeak_mib %.0f\n"
        "resident_mib %.0f\n",
        plan.grdsglBom->GetMaxPos() - 1, run, faults, own_faults, statements, peak, resident);
    return;
  }
  const double save = planner.Time([&] { plan.CheckSaveBill(SaveMode::kAtOnce); });
  const double load = planner.Time([&] { plan.OpenBill(plan.StoredNumber()); });
  printf(
      "tree_rows %d\nrun_s %.3f\nrun_faults %ld\nrun_own_faults %ld\nrun_statements %lld\nsave_s %.3f\nload_s %.3f\n"
      "peak_mib %.0f\n",
      plan.grdsglBom->GetMaxPos() - 1, run, faults, own_faults, statements, save, load, peak);
}

void Run(const QStringList& arguments) {
  QCommandLineParser parser;
  for (const char* name : {"home", "db", "generate"}) parser.addOption({name, "", "value"});
  parser.addOption({"depth", "", "value", "6"});
  parser.addOption({"run-only", ""});
  if (!parser.parse(arguments) || parser.positionalArguments() != QStringList{"plan"}) throw Exception(kUsage);

  const QTemporaryDir scratch;
  SetHomeFolder(parser.isSet("home") ? parser.value("home") : scratch.path());
  const QString location = parser.isSet("db") ? parser.value("db") : scratch.filePath("pelmora.db");
  if (parser.isSet("generate") || !parser.isSet("db")) {
    GenerateFactory(location, parser.isSet("generate") ? StrToInt(parser.value("generate")) : kDefaultOrders);
  }
  MeasurePlan(location, parser.value("depth"), parser.isSet("run-only"));
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  try {
    pelmora::Run(QCoreApplication::arguments());
    return 0;
  } catch (const std::exception& error) {
    fprintf(stderr, "pelmora-bench: %s\n", error.what());
    return 1;
  }
}
