/*
 * Stores cell texts as counted entries that are referred to by id, with id 0 for the empty text.
 * An entry holds a plain text, a number with the form that makes its text, or the ids of two other
 * entries joined. Plain texts and numbers that a double describes fully are found again through
 * hash buckets, so equal ones share an entry; the others stay out of the buckets. Every acquired
 * id counts as one user until Release gives it back, and the last Release puts the entry on a free
 * list for NewEntry to reuse. The field next links both the bucket chains and that free list, so
 * an entry is in one of them at most.
 */
#include "controls/grid/text_pool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "controls/library_texts.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

constexpr std::uint64_t kMixer = 0x9E3779B97F4A7C15;

// Runs once per written cell; most texts are a few characters, where qHash spends longer on its
// set-up than this does in all.
std::uint32_t Hash(const QString& text) {
  const QChar* rest = text.constData();
  qsizetype left = text.size();
  // Starting from the length keeps a text apart from the same text with U+0000 characters at its
  // end, which add nothing to the tail.
  std::uint64_t hash = left;
  for (; left >= 4; left -= 4, rest += 4) {
    std::uint64_t four;
    // Copied because the characters need not be aligned for a 64-bit read. A text of 6 characters
    // takes one round here and leaves two for the tail.
    std::memcpy(&four, rest, sizeof four);
    hash = (hash ^ four) * kMixer;
    hash ^= hash >> 32;
  }
  std::uint64_t tail = 0;
  for (; left > 0; --left) tail = tail << 16 | (rest++)->unicode();
  // A product carries low bits upwards only, so its upper half is the well mixed one.
  return static_cast<std::uint32_t>(((hash ^ tail) * kMixer) >> 32);
}

std::uint32_t Hash(double number, NumberForm form) {
  std::uint64_t hash = std::bit_cast<std::uint64_t>(number) * kMixer;
  // The form is part of the key: the same number with 2 and with 3 decimals makes two entries.
  hash ^= (hash >> 29) ^ (std::uint64_t(form.kind) << 16 | std::uint64_t(form.zero) << 8 | form.decimals);
  return static_cast<std::uint32_t>((hash * kMixer) >> 32);
}

bool Same(const QString& a, const QString& b) {
  return a.size() == b.size() &&
         (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), a.size() * sizeof(QChar)) == 0);
}

QString TextOf(long double number, NumberForm form) {
  return form.kind == NumberForm::Kind::kShortest ? FloatToStr(number) : FormatDecimal(number, {form.decimals});
}

/// Whether the text that `form` makes of `number` depends on its nearest double alone: the decimal forms read 15
/// digits below 1e13 and 18 from there on, the shortest form reads 15 digits of any number that a double holds.
bool DoubleSuffices(long double number, NumberForm form) {
  const long double size = std::fabs(number);
  const double kept = std::fabs(double(number));
  // Zero is tested on the unrounded number: where long double is wider, 1e-400 becomes 0 as a
  // double without being zero, and 1e400 becomes infinity and fails the upper bound.
  if (form.kind == NumberForm::Kind::kShortest) return size == 0 || (kept > 1e-300 && kept < 1e300);
  return std::isfinite(number) && kept < 1e13;
}

}  // namespace

TextPool::Id TextPool::Acquire(const QString& text) {
  if (text.isEmpty()) return 0;
  return Acquire(text, Hash(text));
}

TextPool::Id TextPool::Acquire(const QString& text, std::uint32_t hash) {
  for (Id id = Bucket(hash); id != 0; id = At(id).next) {
    Entry& entry = At(id);
    // A number entry never matches, even when its text is the same: a typed 12 and the number 12
    // stay apart, as Number answers only for the latter.
    if (entry.hash != hash || entry.is_number || entry.is_joined || !Same(entry.text, text)) continue;
    ++entry.users;
    return id;
  }
  const Id id = NewEntry();
  At(id) = {.text = text, .hash = hash, .users = 1};
  Link(id);
  return id;
}

TextPool::Id TextPool::AcquireNumber(long double number, NumberForm form) {
  // Such a number is the empty text and takes no entry.
  if (form.zero == NumberForm::Zero::kEmptyWhenNearly && std::fabs(number) < kNearlyZero) return 0;
  if (form.zero == NumberForm::Zero::kEmpty && number == 0) return 0;
  const double kept = number;
  const std::uint32_t hash = Hash(kept, form);
  const bool is_shared = DoubleSuffices(number, form);
  for (Id id = Bucket(hash); is_shared && id != 0; id = At(id).next) {
    Entry& entry = At(id);
    // Compared by bits, as it was hashed, so 0.0 and -0.0 are two entries.
    if (entry.hash != hash || !entry.is_number || !entry.is_shared || entry.form != form ||
        std::bit_cast<std::uint64_t>(entry.number) != std::bit_cast<std::uint64_t>(kept)) {
      continue;
    }
    ++entry.users;
    return id;
  }
  // The text is made from the full number now, because the entry keeps only the nearest double and
  // could not make it later.
  return NewNumber(kept, form, is_shared ? QString() : TextOf(number, form));
}

TextPool::Id TextPool::AcquireJoined(Id head, Id tail) {
  if (head == 0 && tail == 0) return 0;
  // The joined entry is a user of both parts, and Release gives both back along with it.
  Share(head);
  Share(tail);
  // Head 3 and tail 5 become 0x0000000300000005. The bits only borrow the room of the number field
  // and mean nothing as a double.
  const std::uint64_t both = std::uint64_t(head) << 32 | tail;
  // Never looked up, so in no bucket: a sheet may hold one for each of its rows.
  const Id id = NewEntry();
  At(id) = {.number = std::bit_cast<double>(both), .users = 1, .is_shared = false, .is_joined = true};
  return id;
}

std::pair<TextPool::Id, TextPool::Id> TextPool::Joined(const Entry& entry) {
  const auto both = std::bit_cast<std::uint64_t>(entry.number);
  return {static_cast<Id>(both >> 32), static_cast<Id>(both)};
}

TextPool::Id TextPool::AcquireCopy(const TextPool& other, Id id) {
  const Entry& entry = other.At(id);
  // The two ids hold in the other pool only, so the joined text is copied as one plain text.
  if (entry.is_joined) return Acquire(other.TextCopy(id));
  // Both pools hash alike.
  if (!entry.is_number) return id == 0 ? 0 : Acquire(entry.text, entry.hash);
  return entry.is_shared ? AcquireNumber(entry.number, entry.form) : NewNumber(entry.number, entry.form, entry.text);
}

TextPool::Id TextPool::NewNumber(double number, NumberForm form, const QString& text) {
  // NewEntry can move the first block, so a reference to an entry may be taken only after it.
  const Id id = NewEntry();
  Entry& entry = At(id);
  entry = {.text = text,
           .number = number,
           .hash = Hash(number, form),
           .users = 1,
           .form = form,
           .is_number = true,
           .is_shared = text.isEmpty()};
  // A number with a text of its own must not be found by its double, since another number may
  // round to the same double and read differently.
  if (entry.is_shared) Link(id);
  return id;
}

void TextPool::Release(Id id) {
  if (id == 0 || --At(id).users > 0) return;
  Entry& entry = At(id);
  if (entry.is_linked) {
    // The chain runs one way, so it is walked to the link that points at this entry.
    Id* link = &Bucket(entry.hash);
    while (*link != id) link = &At(*link).next;
    *link = entry.next;
    --linked_;
  }
  // Both are read before the next assignment wipes the entry. With 7 first on the free list,
  // releasing 4 puts 4 in front and lets it point to 7.
  const bool was_joined = entry.is_joined;
  const auto [head, tail] = Joined(entry);
  entry = {.next = std::exchange(first_free_, id)};
  if (!was_joined) return;
  Release(head);
  Release(tail);
}

std::optional<long double> TextPool::Number(Id id) const {
  const Entry& entry = At(id);
  if (!entry.is_number) return std::nullopt;
  // The stored double is unrounded, but the value has to agree with the text: 1.234 with 2
  // decimals answers 1.23.
  if (entry.is_shared && entry.form.kind == NumberForm::Kind::kDecimals) {
    return RoundTo(entry.number, entry.form.decimals);
  }
  // As a reader of the text would take it.
  return TryStrToFloat(Text(id)).value_or(entry.number);
}

long double TextPool::Value(Id id) const {
  const std::optional<long double> number = Number(id);
  return number ? *number : CellNumber(Text(id));
}

QString TextPool::TextCopy(Id id) const {
  const Entry& entry = At(id);
  // A text that MakeText has stored is used again; otherwise it is built here without being
  // stored.
  if (!(entry.is_number || entry.is_joined) || !entry.text.isEmpty()) return entry.text;
  if (entry.is_number) return TextOf(entry.number, entry.form);
  const auto [head, tail] = Joined(entry);
  return TextCopy(head) + TextCopy(tail);
}

void TextPool::MakeText(Id id) const {
  Entry& entry = At(id);
  if (!entry.is_joined) {
    // From now on the text of a shared number is not empty either, so is_shared alone tells
    // whether the double suffices.
    entry.text = TextOf(entry.number, entry.form);
    return;
  }
  const auto [head, tail] = Joined(entry);
  entry.text = Text(head) + Text(tail);
}

TextPool::Id TextPool::NewEntry() {
  if (first_free_ != 0) return std::exchange(first_free_, At(first_free_).next);
  if (limit_ == first_capacity_ && first_capacity_ < kBlockEntries) {
    // In large steps, as each step moves every entry of the first block.
    // The size is taken only once the block is there, so that a pool whose block could not be had stays whole.
    const Id capacity = std::min(4 * first_capacity_, kBlockEntries);
    auto first = std::make_unique<Entry[]>(capacity);
    std::move(blocks_[0].get(), blocks_[0].get() + limit_, first.get());
    blocks_[0] = std::move(first);
    first_capacity_ = capacity;
  } else if (limit_ % kBlockEntries == 0) {
    // The first block has its full size by now, and blocks added here are never moved.
    blocks_.push_back(std::make_unique<Entry[]>(kBlockEntries));
  }
  return limit_++;
}

void TextPool::Rehash() {
  buckets_.assign(buckets_.size() * 4, 0);
  for (Id id = 1; id < IdLimit(); ++id) {
    Entry& entry = At(id);
    // Only linked entries are touched: in a free one, next belongs to the free list and must
    // survive.
    if (entry.is_linked) entry.next = std::exchange(Bucket(entry.hash), id);
  }
}

}  // namespace pelmora
