// TJSONTextWriter::CalcSize. The sizes are estimates: escapes, for one, are not counted.
#include "runtime/number_text.h"
#include "runtime/utility.h"
#include "security/base/base64.h"
#include "security/json/text/text_writer.h"
#include "security/json/value/compounds.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;

// What a node adds to the sizes of its children.
size_t OwnSize(const TCRJSONValue& node) {
  switch (node.Tag()) {
    case jtObject:
    case jtArray:
      return node.ChildCount() == 0 ? 2 : 1 + node.ChildCount();
    case jtPair:
      return 1;
    case jtString:
      return 2 + node.GetAsString().size();
    case jtNumber:
      return node.GetAsString().size();
    case jtDecimal128:
      return 21 + node.GetAsString().size();
    case jtInt32:
      return std::to_string(static_cast<const TCRJSONInt32&>(node).GetValue()).size();
    case jtInt64:
      return 18 + std::to_string(static_cast<const TCRJSONInt64&>(node).GetValue()).size();
    case jtDouble:
      return FloatToStr(static_cast<const TCRJSONDouble&>(node).GetValue()).size();
    case jtBinary: {
      const TCRJSONBytes& data = Required(static_cast<const TCRJSONBinary&>(node).Data());
      return 26 + TBase64::EncodedSize(data.GetValue().size());
    }
    case jtNull:
      return 4;
    case jtBoolean:
      return 5;
    case jtJavaCode:
      return 10;
    case jtMinKey:
    case jtMaxKey:
      return 13;
    case jtDBPointer:
      return 18;
    case jtUndefined:
      return 19;
    case jtJavaScopeCode:
      return 20;
    case jtRegex:
      return 23;
    case jtTimestamp:
      return 26;
    case jtObjectId:
    case jtDateTime:
      return 35;
    default:
      RaiseUnknownTag("TJSONTextWriter.CalcSize", "Value.Tag", ToUnderlying(node.Tag()));
  }
}

size_t Measure(TCRJSONValue& node, const std::string& path, TJSONIndex* index) {
  size_t size = OwnSize(node);
  for (size_t i = 0; i < node.ChildCount() && node.Tag() != jtBinary; ++i) {
    size += Measure(Required(node.Child(i)), index ? node.ChildPath(i, path) : "", index);
  }
  if (auto* pair = node.As<TCRJSONPair>()) {
    return size + Measure(*pair->Name(), "", nullptr);
  }
  node.SetSize(static_cast<int32_t>(size));
  if (index && !path.empty()) index->emplace_back(path, &node);
  return size;
}

}  // namespace

int32_t TJSONTextWriter::CalcSize(TCRJSONValue& value, TJSONIndex* index) {
  return static_cast<int32_t>(Measure(value, value.Path(), index));
}

}  // namespace tazmir
