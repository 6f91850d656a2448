#include "hostapi/db_pool.h"

#include <QDebug>
#include <QDir>

#include "platform/core/files.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

Sql Repaired(const Sql& statement) { return {tdDBPool::RepairQuotes(statement.Text()), statement.Values()}; }

void Show(const std::function<void(const QString&)>& sink, const QString& message) {
  if (sink) return sink(message);
  qWarning().noquote() << message;
}

}  // namespace

PooledQuery& PooledQuery::operator=(PooledQuery&& other) noexcept {
  std::swap(query_, other.query_);
  other.Release();
  return *this;
}

void PooledQuery::Release() {
  if (!query_) return;
  query_->Close();
  std::exchange(query_, nullptr)->Tag = 0;
}

PooledQuery tdDBPool::GetQuery() {
  auto free = std::ranges::find_if(queries_, [](const auto& query) { return query->Tag == 0; });
  if (free == queries_.end()) free = queries_.insert(free, std::make_unique<DataSet>(*connection_));
  (*free)->Tag = kBusyTag;
  return PooledQuery(**free);
}

std::optional<tdDBPool::Failure> tdDBPool::RunWithRetry(const std::function<void()>& run) {
  for (bool is_first = true;; is_first = false) {
    try {
      run();
      return std::nullopt;
    } catch (const EConnectionLost& error) {
      QDir::setCurrent(HomeFolder());
      connection_->Reconnect();
      // Run again, the statement would be stored without the rest of its transaction.
      if (connection_->InTransaction()) return Failure{error.Message(), true};
      if (!is_first) return Failure{error.Message(), false};
    } catch (const EQueryStopped& error) {
      return Failure{error.Message(), false};
    } catch (const Exception& error) {
      return Failure{error.Message(), true};
    }
  }
}

PooledQuery tdDBPool::OpenSQL(const Sql& query) {
  PooledQuery taken = GetQuery();
  if (!query.Text().isEmpty()) ReopenSQL(taken, query);
  return taken;
}

bool tdDBPool::ReopenSQL(DataSet& data_set, const Sql& query) {
  const auto failure = RunWithRetry([&, repaired = Repaired(query)] { data_set.Open(repaired); });
  if (!failure) data_set.Tag = kBusyTag;
  if (failure && failure->is_shown_for_queries) Show(messages_.show_message, "取数据失败,提示:" + failure->message);
  return !failure;
}

bool tdDBPool::ExecSQL(const Sql& statement) {
  const auto failure = RunWithRetry([&] { connection_->Execute(Repaired(statement)); });
  if (failure) Show(messages_.show_warning, "执行失败,提示:" + failure->message);
  return !failure;
}

int tdDBPool::ExecProcText(const QString& procedure, const QString& parameters) {
  const TStringList lines(SplitCommaText(parameters));
  QStringList names, values;
  for (int at = 0; at < lines.Count(); ++at) {
    if (lines.Name(at).isEmpty()) continue;
    names << lines.Name(at);
    values << lines.ValueAt(at);
  }
  CallProc(procedure, names, values);
  return 1;
}

bool tdDBPool::CallProc(const QString& procedure, const QStringList& names, const QStringList& values) {
  QStringList sent = values;
  return CallProc(procedure, names, sent, false);
}

bool tdDBPool::CallProc(const QString& procedure, const QStringList& names, QStringList& values, bool read_back) {
  ProcedureArguments arguments = connection_->ArgumentsOf(procedure);
  for (int at = 0; at < names.size(); ++at) arguments[names[at]] = values.value(at);
  connection_->Call(procedure, arguments);
  if (read_back) {
    values.clear();
    for (const QString& name : names) values << arguments[name];
  }
  return true;
}

QString tdDBPool::RepairQuotes(const QString& text) {
  if (!text.contains(u'\'')) return text;
  QString repaired;
  bool in_literal = false;
  for (qsizetype at = 0; at < text.size(); ++at) {
    repaired += text[at];
    if (text[at] != u'\'' || at == 0 || at == text.size() - 1) continue;
    if (in_literal && !QStringView(u" '),+").contains(text[at + 1])) {
      repaired += u'\'';
    } else {
      in_literal = !in_literal;
    }
  }
  return repaired;
}

}  // namespace pelmora
