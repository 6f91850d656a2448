#include "controls/grid/row_order.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "controls/library_texts.h"
#include "platform/core/gbk.h"

namespace pelmora {
namespace {

/// The place of each text in ascending order, by text id, for the ids of the cells to sort. Each distinct text is
/// converted and compared once, however many rows hold it.
template <class Convert>
std::vector<int> RankTexts(const TextPool& texts, const std::vector<TextPool::Id>& ids, Convert convert) {
  std::vector<int> ranks(texts.IdLimit(), -1);
  std::vector<std::pair<decltype(convert(texts, 0)), TextPool::Id>> keys;
  for (const TextPool::Id id : ids) {
    if (ranks[id] == 0) continue;
    ranks[id] = 0;
    keys.emplace_back(convert(texts, id), id);
  }
  std::ranges::sort(keys);
  for (int i = 1; i < std::ssize(keys); ++i) {
    ranks[keys[i].second] = keys[i].first == keys[i - 1].first ? ranks[keys[i - 1].second] : i;
  }
  return ranks;
}

}  // namespace

void SortBlocks(CellStore& cells, const std::vector<RowBlock>& blocks, SortKey key) {
  const auto number = [](const TextPool& texts, TextPool::Id id) { return texts.Value(id); };
  const auto bytes = [](const TextPool& texts, TextPool::Id id) { return ToGbk(texts.Text(id)).toStdString(); };
  // The cells of the column, block after block.
  std::vector<TextPool::Id> ids;
  for (const RowBlock& block : blocks) {
    const size_t first = ids.size();
    ids.resize(first + size_t(std::max(block.end - block.first, 0)));
    cells.ColumnIds(key.col, block.first, std::span(ids).subspan(first));
  }
  const std::vector<int> ranks =
      key.numeric ? RankTexts(cells.Texts(), ids, number) : RankTexts(cells.Texts(), ids, bytes);
  auto id = ids.cbegin();
  for (const RowBlock& block : blocks) {
    const auto block_ids = std::span(id, size_t(std::max(block.end - block.first, 0)));
    id += std::ssize(block_ids);
    // Rows are often in order already, such as those that a build writes order by order.
    const auto in_order = [&](TextPool::Id before, TextPool::Id after) {
      return key.ascending ? ranks[before] <= ranks[after] : ranks[before] >= ranks[after];
    };
    if (std::ranges::adjacent_find(block_ids, std::not_fn(in_order)) == block_ids.end()) continue;
    std::vector<std::pair<int, int>> ranked_rows;
    ranked_rows.reserve(block_ids.size());
    for (int row = block.first; const TextPool::Id each : block_ids) {
      const int rank = ranks[each];
      ranked_rows.emplace_back(key.ascending ? rank : -rank, row++);
    }
    std::ranges::sort(ranked_rows);
    std::vector<int> order;
    for (const auto& [rank, row] : ranked_rows) order.push_back(row);
    cells.ReorderRows(block.first, order);
  }
}

}  // namespace pelmora
