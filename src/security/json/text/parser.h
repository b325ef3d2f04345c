#pragma once

#include <cstddef>
#include <string_view>

namespace tazmir {

struct TJSONLexeme {
  enum class Kind {
    kEnd,
    kString,      // With its quotation marks and escapes.
    kNumber,      // Digits and a fraction; a sign and an exponent are lexemes of their own.
    kIdentifier,  // A bare word.
    kSymbol,      // One character.
    kOther,       // A comment, a keyword, or a string that is single-quoted or never closed.
  };

  [[nodiscard]] bool Is(char symbol) const { return kind == Kind::kSymbol && text[0] == symbol; }

  Kind kind = Kind::kEnd;
  std::string_view text;
};

// Cuts JSON text into lexemes, which are views of it. The text must outlive the parser.
class TJSONParser {
 public:
  // Skips a leading byte-order mark.
  explicit TJSONParser(std::string_view text = {});

  // Skips blanks. A control byte outside a string or comment raises Exception.
  const TJSONLexeme& GetNext() {
    if (!stepped_back_) Scan();
    stepped_back_ = false;
    return lexeme_;
  }

  // Makes GetNext give the last lexeme again. Only one step back is possible.
  void Back() { stepped_back_ = true; }

  // The next lexeme and all that follows it up to a blank, a comma, a closer or the end.
  std::string_view GetNextRun();

  // The offset just after the last lexeme that counts as read.
  [[nodiscard]] size_t CurrPos() const { return stepped_back_ ? previous_end_ : end_; }

 private:
  void Scan();
  TJSONLexeme::Kind ScanFrom(char first);
  bool SkipQuoted(char quote);
  void SkipWhile(bool (*matches)(char));
  [[nodiscard]] char Peek(size_t ahead = 0) const {
    return end_ + ahead < text_.size() ? text_[end_ + ahead] : '\0';
  }

  std::string_view text_;
  TJSONLexeme lexeme_;
  size_t end_ = 0;
  size_t previous_end_ = 0;
  bool stepped_back_ = false;
};

}  // namespace tazmir
