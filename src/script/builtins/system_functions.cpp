// Status codes, message boxes, memory and random numbers.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <random>

#include "platform/ui/modal.h"
#include "script/builtins/builtins.h"
#include "script/builtins/script_memory.h"
#include "script/errors.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Text = const QString&;

// Keeps the names of the COM functions known to scripts with their argument counts. The error is
// raised only when one is called, so a script that merely mentions one can still run.
ScriptFunction WithoutCom(const QString& name, int argument_count) {
  // The name is captured by copy because the handler lives longer than the parameter it refers to.
  return {[name](TParserOperation&) { throw EMathParserError(name + ": COM is not available on this system"); },
          argument_count};
}

int RunMessage(const MessageRequest& request) {
  // Without an application object no dialog can run, so the script gets an error it can handle
  // before Modals is touched.
  if (!QCoreApplication::instance()) throw EMathParserError("Message boxes are not available without a display");
  return Modals().RunMessage(request);
}

/// The low four bits of `flags` choose the buttons, the next four the icon.
int MessageBox(int /*window*/, Text text, Text caption, int flags) {
  constexpr TMsgDlgButtons kButtons[] = {
      {mbOK},        {mbOK, mbCancel},   {mbAbort, mbRetry, mbIgnore}, {mbYes, mbNo, mbCancel},
      {mbYes, mbNo}, {mbRetry, mbCancel}};
  constexpr TMsgDlgType kIcons[] = {mtCustom, mtError, mtConfirmation, mtWarning, mtInformation};
  // Flags 36 is 2 * 16 + 4, so buttons is 4 (Yes and No) and icon is 2 (mtConfirmation). Values
  // past the tables fall back to OK alone and to mtCustom.
  const size_t buttons = flags & 15, icon = flags >> 4 & 15;
  return RunMessage({text, icon < std::size(kIcons) ? kIcons[icon] : mtCustom,
                     kButtons[buttons < std::size(kButtons) ? buttons : 0], caption});
}

quint16 MessageDialog(Text text, int kind, int buttons, int /*help_context*/) {
  // A number outside the range of the enumeration is replaced before the cast, so the request
  // carries only known kinds.
  const TMsgDlgType type = kind >= mtWarning && kind <= mtCustom ? TMsgDlgType(kind) : mtCustom;
  // The mask keeps the bits from 0 up to and including mbHelp and drops those above. If mbHelp
  // were 3, it would be 16 - 1 = 15.
  return RunMessage({text, type, TMsgDlgButtons::FromBits(buttons & ((2 << mbHelp) - 1))});
}

// Packs the three parts that the Result functions below take apart. Severity 1, facility 7 and
// code 5 give 0x80070005, which is negative, and that is what Failed tests. Nothing masks the
// parts, so each has to fit its own field.
int MakeResult(int severity, int facility, int code) { return severity << 31 | facility << 16 | code; }
// Resizing moves the block, so the new address must go back into the script's variable. Size 0
// frees the block and stores 0 there.
void ResizeBlock(TParserOperation& op) { op.Arg1() = ReallocMem(op.Arg1().ToInt(), op.Arg2().ToInt()); }
// Both ranges are checked before any byte is compared. A count of 0 or less gives two empty
// ranges, which are equal.
bool CompareMem(int a, int b, int count) { return std::ranges::equal(MemoryAt(a, count), MemoryAt(b, count)); }
void FillChar(int address, int count, quint8 value) { std::ranges::fill(MemoryAt(address, count), char(value)); }

// Starts from the library's fixed default seed, so until Randomize is called each run of the
// program draws the same numbers.
std::mt19937 generator;

// The upper end is excluded: Random(6) gives 0 to 5. The distribution needs its low end not above
// its high end, so a range of 0 or less is answered without it and draws nothing.
int Random(int range) { return range <= 0 ? 0 : std::uniform_int_distribution(0, range - 1)(generator); }
void Randomize() { generator.seed(std::chrono::system_clock::now().time_since_epoch().count()); }

}  // namespace

BuiltIns SystemFunctions() {
  // The masks after the shifts matter because a negative status shifts in ones from the left. For
  // 0x80070005, `status >> 31` is -1 and only `& 1` makes it severity 1. In the same way `&
  // 0x1FFF` leaves facility 7.
  const BuiltIns rows = {
      {"CreateComObject", "Instantiates a single instance of a COM object", WithoutCom("CreateComObject", 1)},
      {"CreateOleObject", "Instantiates a single instance of an Automation object", WithoutCom("CreateOleObject", 1)},
      {"CoInitialize", "Initializes the OLE COM library", WithoutCom("CoInitialize", 1)},
      {"CoUnInitialize",
       "Closes the OLE COM library, freeing any allocated resources and forceing RPC connections to close",
       WithoutCom("CoUnInitialize", 0)},
      {"Succeeded", "HResult facility function", Native([](int status) { return status >= 0; })},
      {"Failed", "HResult facility function", Native([](int status) { return status < 0; })},
      {"ResultCode", "HResult facility function", Native([](int status) { return status & 0xFFFF; })},
      {"ResultFacility", "HResult facility function", Native([](int status) { return status >> 16 & 0x1FFF; })},
      {"ResultSeverity", "HResult facility function", Native([](int status) { return status >> 31 & 1; })},
      {"MakeResult", "HResult facility function", Native(MakeResult)},
      {"ShowMessage", "Displays a message box with an OK button", Native([](Text text) { RunMessage({text}); })},
      {"MessageBox", "Displays a message box using standard Windows API function", Native(MessageBox)},
      {"MessageDlg", "Displays a message dialog using the standard dialog routine", Native(MessageDialog)},
      {"AllocMem", "Allocates a memory block and initializes each byte to zero", Native(AllocMem)},
      {"CompareMem", "Performs a binary comparison of two memory images", Native(CompareMem)},
      {"ReallocMem", "Reallocates a dynamic variable", {.Handler = ResizeBlock, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"FreeMem",
       "Disposes of a dynamic variable of a given size",
       {.Handler = ResizeBlock, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"FillChar", "Fills contiguous bytes with a specified value", Native(FillChar)},
      {"Random", "Generates random numbers within a specified range", Native(Random)},
      {"Randomize", "Initializes the random number generator with a random value", Native(Randomize)},
  };
  return InCategory(fct_System, rows);
}

}  // namespace pelmora
