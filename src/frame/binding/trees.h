// Finds nodes in trees, and fills trees from queries.
#pragma once

#include <functional>

#include "platform/core/sql.h"
#include "platform/ui/tree_view.h"

namespace pelmora {

class DataSet;

enum class TextMatch { kEqual = 0, kContains = 1 };

/// From the first node, or from the one after the selected; null when none matches.
TTreeNode* FindTreeNodeText(TTreeView& tree, const QString& text, bool from_start, TextMatch match);

/// Replaces the node's children by a group for each run of the first field, holding the second fields.
void LoadSQLToGroupTree(const Sql& query, TTreeView& tree, TTreeNode* node);

/// Adds the records whose parent column holds `parent_value`, and theirs below them. The "%s" of
/// `query_format` takes the condition; the first field is the node's text.
void LoadParentKeyTree(TTreeView& tree, TTreeNode* parent, const QString& query_format, const QString& parent_column,
                       const QString& key_column, const QString& parent_value = {});

/// Builds a tree from records in the order of codes that grow by three characters a level. With
/// `data_fields`, a comma text, each node's data is a QStringList of their values.
void LoadSQLToCodeTree(TTreeView& tree, TTreeNode* start, const Sql& query, const QString& code_column,
                       const QString& data_fields = {},
                       const std::function<void(DataSet& record, TTreeNode& node)>& on_record = {});

}  // namespace pelmora
