#include "security/coders/uu_coder.h"

#include <utility>

#include "foundation/errors.h"
#include "foundation/text/encoding.h"
#include "runtime/format.h"

namespace tazmir {

TBytes TVxCustomCoderUUE::GetHeader() const {
  if (FileName.find_first_of("\r\n") != std::string::npos) throw ArgumentException("FileName");
  return Encoding::ANSI().GetBytes(Format("begin %d %s\r\n", FileMode, FileName));
}

TBytes TVxCustomCoderUUE::GetFooter() const { return ToBytes(Format("%s\r\nend\r\n", Pad())); }

size_t TVxCustomCoderUUE::EncodeBlock(ByteView input, TBytes& output, bool final) {
  return ForEachLineOf(45, input, final, [&](ByteView line) {
    output.push_back(static_cast<uint8_t>(DigitOf(line.size())));
    AppendGroups(line, output);
    Append(output, AsBytes("\r\n"));
  });
}

size_t TVxCustomCoderUUE::DecodeBlock(ByteView input, TBytes& output, bool final) {
  std::string_view rest = AsText(input);
  while (!rest.empty() && !ended_) {
    std::string_view line = rest.substr(0, rest.find('\n'));
    if (line.size() == rest.size() && !final) break;
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!std::exchange(at_first_line_, false) || !line.starts_with("begin "))
      DecodeLine(line, output);
  }
  return input.size() - rest.size();
}

void TVxCustomCoderUUE::DecodeLine(std::string_view line, TBytes& output) {
  const int count = line.empty() ? -1 : ValueOf(line[0]);
  if (count < 0) RaiseIllegalCharacters();
  ended_ = count == 0 || line.size() == 1;

  const size_t end = output.size() + count;
  StartGroups();
  for (const char c : line.substr(1)) TakeCharacter(c, output);
  output.resize(std::min(output.size(), end));
}

}  // namespace tazmir
