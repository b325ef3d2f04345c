#include "values/blob_data.h"

#include <string>
#include <utility>

#include "runtime/exception.h"
#include "runtime/utf.h"
#include "values/line_breaks.h"

namespace tazmir {
namespace {

// Calls `visit(stretch, done)` for each stretch of the pieces that holds some of the `count` bytes
// from `position` on; `done` is how many came before it. Returns how many there were in all.
template <class Pieces, class Visit>
size_t VisitRange(Pieces& pieces, size_t position, size_t count, Visit visit) {
  size_t done = 0;
  for (auto& piece : pieces) {
    if (done == count) break;
    if (position >= piece.size()) {
      position -= piece.size();
      continue;
    }
    const size_t size = std::min(piece.size() - position, count - done);
    visit(std::span(piece).subspan(position, size), done);
    done += size;
    position = 0;
  }
  return done;
}

}  // namespace

size_t TCRBlobData::Read(size_t position, ByteSpan dest) const {
  return VisitRange(pieces_, position, dest.size(),
                    [&](ByteView stretch, size_t done) { CopyBytes(stretch, &dest[done]); });
}

void TCRBlobData::Write(size_t position, ByteView source) {
  is_null_ = false;
  if (position < size_) {
    const auto overwrite = [&](ByteSpan stretch, size_t done) {
      CopyBytes(source.subspan(done, stretch.size()), stretch.data());
    };
    source = source.subspan(VisitRange(pieces_, position, source.size(), overwrite));
  }
  AppendBytes(source);
}

void TCRBlobData::AppendBytes(ByteView source) {
  if (!pieces_.empty()) {
    TBytes& last = pieces_.back();
    const size_t count = std::min(last.capacity() - last.size(), source.size());
    Append(last, source.first(count));
    size_ += count;
    source = source.subspan(count);
  }
  while (!source.empty()) {
    const size_t count = std::min(GetMaxPieceSize(), source.size());
    AppendPiece(ToBytes(source.first(count)));
    source = source.subspan(count);
  }
}

void TCRBlobData::Replace(ByteView source) {
  const std::vector<TBytes> old_pieces = std::exchange(pieces_, {});
  size_ = 0;
  Write(0, source);
}

void TCRBlobData::SetSize(size_t size) {
  if (size > size_) {
    AppendPiece(TBytes(size - size_));
  } else {
    Truncate(size);
  }
}

void TCRBlobData::Truncate(size_t size) {
  while (size_ > size) {
    TBytes& last = pieces_.back();
    const size_t cut = std::min(last.size(), size_ - size);
    last.resize(last.size() - cut);
    size_ -= cut;
    if (last.empty()) pieces_.pop_back();
  }
}

void TCRBlobData::Clear() {
  Truncate(0);
  is_null_ = true;
}

Ref<TCRBlobData> TCRBlobData::CreateEmpty() const {
  auto empty = MakeRef<TCRBlobData>();
  empty->piece_size_ = piece_size_;
  empty->max_piece_size_ = max_piece_size_;
  return empty;
}

Ref<TCRBlobData> TCRBlobData::CreateCopy() const {
  auto copy = CreateEmpty();
  copy->is_null_ = is_null_;
  copy->AppendPiece(As<TBytes>());
  return copy;
}

void TCRBlobData::AppendPiece(TBytes piece) {
  if (piece.empty()) return;
  pieces_.push_back(std::move(piece));
  size_ += pieces_.back().size();
}

TBytes TCRBlobData::DeletePiece(size_t index) {
  CheckListIndex(index, pieces_.size());
  TBytes piece = std::move(pieces_[index]);
  pieces_.erase(pieces_.begin() + static_cast<ptrdiff_t>(index));
  size_ -= piece.size();
  return piece;
}

void TCRBlobData::CompressPieces() {
  for (TBytes& piece : pieces_) piece.shrink_to_fit();
}

void TCRBlobData::Defrag(size_t min_piece_size) {
  if (pieces_.size() < 2) return;
  if (min_piece_size == 0 || min_piece_size > size_) min_piece_size = size_;

  // A small piece may stay where it holds all the rest.
  size_t before = 0;
  auto first_small = pieces_.begin();
  for (; first_small != pieces_.end(); ++first_small) {
    if (first_small->size() < min_piece_size && before + first_small->size() < size_) break;
    before += first_small->size();
  }
  if (first_small == pieces_.end()) return;

  // From there on, the pieces in turn are filled as far as they can hold: the minimum, or what a
  // piece already had room for.
  std::vector<size_t> rooms;
  for (auto piece = first_small; piece != pieces_.end(); ++piece) {
    rooms.push_back(std::max(min_piece_size, piece->capacity()));
  }
  TBytes rest(size_ - before);
  Read(before, rest);
  pieces_.erase(first_small, pieces_.end());
  size_ = before;
  ByteView unplaced = rest;
  for (size_t i = 0; !unplaced.empty(); ++i) {
    const size_t count = std::min(rooms[i], unplaced.size());
    AppendPiece(ToBytes(unplaced.first(count)));
    unplaced = unplaced.subspan(count);
  }
}

void TCRBlobData::AddCR() { ReplaceText(AsBytes(tazmir::AddCR<char>(As<std::string>()))); }

void TCRBlobData::RemoveCR() { ReplaceText(AsBytes(tazmir::RemoveCR<char>(As<std::string>()))); }

void TCRBlobData::AddCRUnicode() {
  ReplaceText(AsBytes(tazmir::AddCR<char16_t>(As<std::u16string>())));
}

void TCRBlobData::RemoveCRUnicode() {
  ReplaceText(AsBytes(tazmir::RemoveCR<char16_t>(As<std::u16string>())));
}

// Unlike Replace, this leaves a null value null.
void TCRBlobData::ReplaceText(ByteView text) {
  Truncate(0);
  AppendBytes(text);
}

size_t TCRBlobData::GetSizeAnsi() const { return Utf8Length(As<std::u16string>()); }

size_t TCRBlobData::GetSizeUni() const { return Utf16Length(As<std::string>()) * sizeof(char16_t); }

void TCRBlobData::SetPieceSize(size_t size) {
  TAZMIR_CHECK(size > 0);
  piece_size_ = size;
}

}  // namespace tazmir
