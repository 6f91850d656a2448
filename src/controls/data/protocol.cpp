#include "controls/data/protocol.h"

#include "platform/ui/form.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

int Reporting(const char* prefix, const std::function<void()>& work) {
  try {
    work();
    return kDataDone;
  } catch (const EAbort&) {
    return kDataFailed;
  } catch (const std::exception& error) {
    ShowMessage(prefix + ErrorMessage(error));
    return kDataFailed;
  }
}

TComponent* Holder(TComponent& component) {
  if (component.Owner()) return component.Owner();
  auto* control = dynamic_cast<TControl*>(&component);
  return control ? control->Parent() : nullptr;
}

}  // namespace

TForm* OwningForm(TComponent& control) {
  for (TComponent* holder = Holder(control); holder; holder = Holder(*holder)) {
    if (auto* form = dynamic_cast<TForm*>(holder)) return form;
  }
  return nullptr;
}

int AskOwningForm(TComponent& control, int request, TParam lparam) {
  TForm* form = OwningForm(control);
  return form ? form->Perform(request, &control, std::move(lparam)).Number() : 0;
}

int ReportingLoadFailure(const std::function<void()>& load) { return Reporting("读取数据失败,错误: ", load); }

int ReportingSaveFailure(const std::function<void()>& save) { return Reporting("保存数据失败,错误: ", save); }

}  // namespace pelmora
