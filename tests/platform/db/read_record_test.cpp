#include "platform/db/read_record.h"

#include "platform/core/exception.h"
#include "support/database.h"

namespace pelmora {
namespace {

using Fetching = Connection::Fetching;
/// Records fetched on the reading thread or on one of their own must read alike.
constexpr Fetching kFetchings[] = {Fetching::kHere, Fetching::kAlongside};

class ReadRecords : public DatabaseTest<Contents::kEmpty> {
 protected:
  ReadRecords() {
    Run("CREATE TABLE Mixed (ID int IDENTITY, 名 varchar, 数量 float, 时间 datetime, 次数 int, 图片 image)");
  }

  /// Each record as "text|number|date|null" for every selected column, the number "!" where it raises.
  QStringList Read(const Sql& query, Fetching fetching = Fetching::kHere) {
    QStringList records;
    Db().ReadEach(
        query,
        [&](const ReadRecord& record) {
          QStringList values;
          for (int column = 0; column < record.FieldCount(); ++column) {
            const auto text_of = [](const auto& read) {
              try {
                return QString::number(read());
              } catch (const EConvertError&) {
                return QString("!");
              }
            };
            values << record.Text(column) + "/" + text_of([&] { return record.Number(column); }) + "/" +
                          text_of([&] { return record.Date(column); }) + (record.IsNull(column) ? "/null" : "");
          }
          records << values.join(u'|');
        },
        fetching);
    return records;
  }
};
ON_BOTH_ENGINES(ReadRecords);

TEST_P(ReadRecords, ReadEachValueAsTheFieldsOfADataSetDo) {
  Run("INSERT INTO Mixed (名, 数量, 时间, 次数) VALUES ('深沟球轴承 6204-2RS 钢制', 2.5, '2024-03-01', 3), "
      "('', NULL, NULL, NULL), (NULL, 0, '2024-03-01 08:05:09', -7), ('个', 1250.125, NULL, 0), "
      "('12', 0.1, NULL, NULL), ('1,250.50', 1e15, NULL, NULL), ('abc', -0.5, NULL, NULL)");
  const Sql query = "SELECT 名, 数量, 时间, 次数 FROM Mixed ORDER BY ID";
  const QStringList read = Read(query);
  EXPECT_EQ(Read(query, Fetching::kAlongside), read);
  EXPECT_EQ(
      read,
      (QStringList{"深沟球轴承 6204-2RS 钢制/!/!|2.5/2.5/2.5|2024-03-01/45352/45352|3/3/3",
                   "/0/0|/0/0/null|/0/0/null|/0/0/null", "/0/0/null|0/0/0|2024-03-01 08:05:09/45352.3/45352.3|-7/-7/-7",
                   "个/!/!|1250.125/1250.13/1250.13|/0/0/null|0/0/0", "12/12/!|0.1/0.1/0.1|/0/0/null|/0/0/null",
                   "1,250.50/1250.5/!|1E15/1e+15/1e+15|/0/0/null|/0/0/null",
                   "abc/!/!|-0.5/-0.5/-0.5|/0/0/null|/0/0/null"}));

  // The same as a DataSet reads them.
  DataSet rows(Db(), query);
  for (const QString& record : read) {
    const QStringList values = record.split(u'|');
    for (int column = 0; column < rows.FieldCount(); ++column) {
      EXPECT_EQ(values[column].section(u'/', 0, 0), rows[column].AsString()) << record.toStdString();
      EXPECT_EQ(values[column].endsWith("/null"), rows[column].IsNull()) << record.toStdString();
    }
    rows.Next();
  }
}

// Readers that tell texts apart by their bytes, or read very many numbers, see a number or a date as its number and
// without bytes, and a text as its bytes, whichever engine sent them and in whatever form.
TEST_P(ReadRecords, ReadEachNumberAndDateAsANumberAndEachTextAsItsBytes) {
  Run("INSERT INTO Mixed (名, 数量, 时间, 次数) VALUES ('12', 2.5, '2024-03-01', -7), ('件', NULL, NULL, NULL)");
  QStringList read;
  Db().ReadEach("SELECT 名, 数量, 时间, 次数 FROM Mixed ORDER BY ID", [&](const ReadRecord& record) {
    for (int column = 0; column < record.FieldCount(); ++column) {
      const std::string_view bytes = record.Utf8(column);
      read << QString::fromUtf8(bytes.data(), qsizetype(bytes.size())) + "/" +
                  QString::number(record.SentNumber(column));
    }
  });
  EXPECT_EQ(read, (QStringList{"12/nan", "/2.5", "/45352", "/-7", "件/nan", "/nan", "/nan", "/nan"}));
}

// Pictures' bytes are read as they are stored, for as long as their record is looked at: two of one size in a record
// stay apart.
TEST_P(ReadRecords, ReadEachPicturesBytesWhileItsRecordIsLookedAt) {
  const auto picture = [](int seed) {
    QByteArray bytes(500, Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size(); ++at) bytes[at] = char((at + 1) * seed % 251);
    return bytes;
  };
  for (const int seed : {3, 7}) {
    Run({"INSERT INTO Mixed (次数, 图片) VALUES (?, ?)", {seed, Variant::FromBytes(picture(seed))}});
  }
  for (const Fetching fetching : kFetchings) {
    QStringList read;
    Db().ReadEach(
        "SELECT a.图片, b.图片 FROM Mixed a CROSS JOIN Mixed b WHERE a.次数=3 AND b.次数=7",
        [&](const ReadRecord& record) {
          for (const int column : {0, 1}) {
            const std::string_view bytes = record.Utf8(column);
            const QByteArray stored(bytes.data(), qsizetype(bytes.size()));
            read << (stored == picture(3) ? "3" : stored == picture(7) ? "7" : "?");
          }
        },
        fetching);
    EXPECT_EQ(read, (QStringList{"3", "7"})) << int(fetching);
  }
}

TEST_P(ReadRecords, KeepEveryTextOfALargeResultApart) {
  // Short texts come again and again, so they are shared; long ones are each their own.
  QStringList values, expected;
  for (int n = 0; n < 6000; ++n) {
    const QString short_text = QString("件%1").arg(n % 1500), long_text = QString("第%1号物料的品名与规格说明").arg(n);
    values << QString("('%1', %2), ('%3', NULL)").arg(short_text).arg(n * 0.25).arg(long_text);
    expected << short_text + "|" + QString::number(n * 0.25) << long_text + "|";
  }
  Run(Sql("INSERT INTO Mixed (名, 数量) VALUES " + values.join(u',')));
  // Alongside, they come in many batches, which a long text may end early.
  for (const Fetching fetching : kFetchings) {
    QStringList read;
    Db().ReadEach(
        "SELECT 名, 数量 FROM Mixed ORDER BY ID",
        [&](const ReadRecord& record) { read << record.Text(0) + "|" + record.Text(1); }, fetching);
    EXPECT_EQ(read, expected) << int(fetching);
  }
  // One text larger than a batch holds.
  const QString large(200'000, u'料');
  Run({"INSERT INTO Mixed (名) VALUES (?)", {large}});
  QString last;
  Db().ReadEach(
      "SELECT 名 FROM Mixed ORDER BY ID", [&](const ReadRecord& record) { last = record.Text(0); },
      Fetching::kAlongside);
  EXPECT_EQ(last, large);
}

TEST_P(ReadRecords, CountAsOneStatementAndLeaveTheConnectionUsableAfterAFailure) {
  QStringList values;
  for (int n = 0; n < 3000; ++n) values << QString("('%1')").arg(n);
  Run(Sql("INSERT INTO Mixed (名) VALUES " + values.join(u',')));
  // Early, and after the fetching thread has filled all the batches that it may have waiting.
  for (const Fetching fetching : kFetchings) {
    for (const int failing : {2, 2500}) {
      const qint64 before = Db().StatementCount();
      int seen = 0;
      const auto fail = [&](const ReadRecord&) {
        if (++seen == failing) throw Exception("stop");
      };
      EXPECT_THROW(Db().ReadEach("SELECT 名 FROM Mixed ORDER BY ID", fail, fetching), Exception);
      EXPECT_EQ(seen, failing);
      EXPECT_EQ(Db().StatementCount(), before + 1);
      EXPECT_EQ(Read("SELECT 名, 图片 FROM Mixed WHERE 名 IN ('0', '2999') ORDER BY ID", fetching),
                (QStringList{"0/0/!|/0/0/null", "2999/2999/!|/0/0/null"}));
    }
    EXPECT_THROW(Db().ReadEach(
                     "SELECT 没有 FROM Mixed", [](const ReadRecord&) {}, fetching),
                 EDatabaseError);
    EXPECT_THROW(Db().ReadEach(
                     "DELETE FROM Mixed", [](const ReadRecord&) {}, fetching),
                 EDatabaseError);
    EXPECT_EQ(Rows("SELECT count(*) FROM Mixed"), "3000");
  }
}

}  // namespace
}  // namespace pelmora
