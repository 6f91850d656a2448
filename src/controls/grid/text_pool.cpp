#include "controls/grid/text_pool.h"

#include <cstring>
#include <utility>

namespace pelmora {
namespace {

// Runs once per written cell; most texts are a few characters, where qHash spends longer on its
// set-up than this does in all.
std::uint32_t Hash(const QString& text) {
  constexpr std::uint64_t kMixer = 0x9E3779B97F4A7C15;
  const QChar* rest = text.constData();
  qsizetype left = text.size();
  std::uint64_t hash = left;
  for (; left >= 4; left -= 4, rest += 4) {
    std::uint64_t four;
    std::memcpy(&four, rest, sizeof four);
    hash = (hash ^ four) * kMixer;
    hash ^= hash >> 32;
  }
  std::uint64_t tail = 0;
  for (; left > 0; --left) tail = tail << 16 | (rest++)->unicode();
  return static_cast<std::uint32_t>(((hash ^ tail) * kMixer) >> 32);
}

bool Same(const QString& a, const QString& b) {
  return a.size() == b.size() &&
         (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), a.size() * sizeof(QChar)) == 0);
}

}  // namespace

TextPool::Id TextPool::Acquire(const QString& text) {
  if (text.isEmpty()) return 0;
  const std::uint32_t hash = Hash(text);
  for (Id id = Bucket(hash); id != 0; id = entries_[id].next) {
    Entry& entry = entries_[id];
    if (entry.hash != hash || !Same(entry.text, text)) continue;
    ++entry.users;
    return id;
  }
  const Id id = NewEntry();
  entries_[id] = {text, hash, 1, std::exchange(Bucket(hash), id)};
  return id;
}

void TextPool::Release(Id id) {
  if (id == 0 || --entries_[id].users > 0) return;
  Entry& entry = entries_[id];
  Id* link = &Bucket(entry.hash);
  while (*link != id) link = &entries_[*link].next;
  *link = entry.next;
  entry = {.text = {}, .next = std::exchange(first_free_, id)};
}

TextPool::Id TextPool::NewEntry() {
  if (first_free_ != 0) return std::exchange(first_free_, entries_[first_free_].next);
  if (entries_.size() > buckets_.size() / 2) {
    // No entry is free here, so every one goes back into a bucket.
    buckets_.assign(buckets_.size() * 4, 0);
    entries_.reserve(buckets_.size() / 2 + 1);
    for (Id id = 1; id < IdLimit(); ++id) {
      entries_[id].next = std::exchange(Bucket(entries_[id].hash), id);
    }
  }
  entries_.emplace_back();
  return IdLimit() - 1;
}

}  // namespace pelmora
