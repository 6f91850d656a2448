#include "host/loaded_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "host/host.h"

namespace pelmora {

QString LoadedModule::DefaultPath() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/pelmora/Pelmora.so");
}

LoadedModule::LoadedModule(Host& host, const QString& path) {
  QLibrary library(path);
  const auto get_interface = reinterpret_cast<GetInterfaceFunction>(library.resolve("GetInterface"));
  if (!get_interface) throw Exception(QString("无法加载模块 %1: %2").arg(path, library.errorString()));

  plugin_.reset(get_interface());
  tdAttachInfo lent = host.AttachInfo();
  plugin_->Attach(&lent);
  plugin_->GetModuleInfo(&info_);
  is_usable_ = plugin_->ApplyRights() == TtdPlunInterface::kUsable;
}

}  // namespace pelmora
