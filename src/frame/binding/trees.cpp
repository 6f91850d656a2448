#include "frame/binding/trees.h"

#include "frame/host_objects.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kCodeLengthPerLevel = 3;

TTreeNode* AddNode(TTreeView& tree, TTreeNode* parent, const QString& text, int image) {
  TTreeNode* node = tree.Items().AddChild(parent, text);
  node->SetImageIndex(image);
  return node;
}

struct ParentKeyLoader {
  void Load(TTreeNode* parent, const QString& parent_value) {
    path.Add(parent_value);
    const QString condition = QString(parent_value.isEmpty() ? "(%1=? AND %1<>%2 OR %1 IS NULL)" : "(%1=? AND %1<>%2)")
                                  .arg(parent_column, key_column);
    for (const PooledQuery records = HostDB->OpenSQL(QString(query_format).replace("%s", condition), {parent_value});
         !records->Eof(); records->Next()) {
      const QString key = records[key_column].AsString();
      if (path.IndexOf(key) >= 0) continue;  // a loop
      TTreeNode* node = tree.Items().AddChild(parent, records[0].AsString());
      Load(node, key);
      node->SetImageIndex(node->HasChildren());
    }
    path.Delete(path.Count() - 1);
  }

  TTreeView& tree;
  const QString& query_format;
  const QString& parent_column;
  const QString& key_column;
  TStringList path = {};
};

}  // namespace

TTreeNode* FindTreeNodeText(TTreeView& tree, const QString& text, bool from_start, TextMatch match) {
  TTreeNode* node = from_start || !tree.Selected() ? tree.Items().GetFirstNode() : tree.Selected()->GetNext();
  while (node && !(match == TextMatch::kEqual ? node->Text() == text : node->Text().contains(text)))
    node = node->GetNext();
  return node;
}

void LoadSQLToGroupTree(const Sql& query, TTreeView& tree, TTreeNode* node) {
  node ? node->DeleteChildren() : tree.Items().Clear();
  TTreeNode* group = node;
  for (const PooledQuery records = HostDB->OpenSQL(query); !records->Eof(); records->Next()) {
    if (!group || group->Text() != records[0].AsString()) group = AddNode(tree, node, records[0].AsString(), 0);
    AddNode(tree, group, records[1].AsString(), 1);
  }
}

void LoadParentKeyTree(TTreeView& tree, TTreeNode* parent, const QString& query_format, const QString& parent_column,
                       const QString& key_column, const QString& parent_value) {
  ParentKeyLoader{tree, query_format, parent_column, key_column}.Load(parent, parent_value);
}

void LoadSQLToCodeTree(TTreeView& tree, TTreeNode* start, const Sql& query, const QString& code_column,
                       const QString& data_fields, const std::function<void(DataSet&, TTreeNode&)>& on_record) {
  QStringList kept_fields = SplitCommaText(data_fields);
  kept_fields.removeAll(QString());
  TTreeNode* parent = start;
  TTreeNode* previous = nullptr;
  int level = kCodeLengthPerLevel;
  for (const PooledQuery records = HostDB->OpenSQL(query); !records->Eof(); records->Next()) {
    const int length = GbkLength(records[code_column].AsString());
    if (length > level && previous) parent = previous;
    for (; length < level && parent != start; level -= kCodeLengthPerLevel) parent = parent->Parent();
    level = length;

    previous = tree.Items().AddChild(parent, records[0].AsString());
    QStringList values;
    for (const QString& field : std::as_const(kept_fields)) values += records[field].AsString();
    if (!kept_fields.isEmpty()) previous->Data = values;
    if (on_record) on_record(records, *previous);
  }
}

}  // namespace pelmora
