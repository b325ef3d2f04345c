#include "foundation/errors.h"
#include "runtime/format.h"
#include "security/base/error.h"
#include "security/http/signalr/hub_protocol.h"
#include "security/http/signalr/records.h"
#include "security/json/object/object_deserializer.h"
#include "security/json/tree/deserializer.h"
#include "security/json/value/containers.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;
using TMessagePtr = std::unique_ptr<TVxHubMessage>;

// The members of a record, in whatever order they came. Values stay JSON until their types are
// known.
class THubRecord {
 public:
  explicit THubRecord(const TVxReadOnlySequence& record) : reader_(record) {
    try {
      reader_.ReadObject([this](const std::string& name) { return ReadMember(name); },
                         [](std::string_view) {});
    } catch (const JSONException& error) {
      throw InvalidDataException("Error reading JSON: \r\n" + error.Message());
    }
  }

  std::optional<int32_t> type;
  std::string invocation_id, target, error;
  std::vector<std::string> stream_ids;
  JSONValuePtr result, item, arguments;
  TStrValueStringList headers;

 private:
  bool ReadMember(const std::string& name) {
    const std::pair<std::string_view, std::string*> texts[] = {
        {"invocationId", &invocation_id}, {"target", &target}, {"error", &error}};
    const std::pair<std::string_view, JSONValuePtr*> values[] = {
        {"result", &result}, {"item", &item}, {"arguments", &arguments}};
    if (auto* text = Find(texts, name)) {
      *text = reader_.ReadAsString(name);
    } else if (auto* value = Find(values, name)) {
      *value = TJSONDeserializer::FromReader(reader_.Json());
      if (!*value) throw JSONException(kUnexpectedEnd);
      if (value == &arguments && arguments->Tag() != jtArray) RaiseWrongType(name, jtArray);
    } else if (name == "type") {
      type = reader_.ReadAsInt32(name);
    } else if (name == "streamIds") {
      ReadStreamIds();
    } else if (name == "headers") {
      ReadHeaders();
    } else {
      return false;
    }
    return true;
  }

  template <class Target, size_t N>
  static Target* Find(const std::pair<std::string_view, Target*> (&table)[N],
                      std::string_view name) {
    for (const auto& [key, target] : table) {
      if (key == name) return target;
    }
    return nullptr;
  }

  // Whether a string is next in an array or object that `closer` ends.
  bool NextString(TCRJSONTag closer, std::string_view name, const char* on_end) {
    TCRJSONTag tag = jtComma;
    while (tag == jtComma) tag = reader_.Json().ReadTag();
    if (tag == jtNone) throw JSONException(on_end);
    if (tag != closer && tag != jtString) RaiseWrongType(name, jtString);
    return tag == jtString;
  }

  void ReadStreamIds() {
    reader_.Expect(jtArray, "streamIds");
    stream_ids.clear();
    while (NextString(jtArrayEnd, "streamIds", kUnexpectedEnd))
      stream_ids.push_back(reader_.Json().ReadString());
  }

  void ReadHeaders() {
    constexpr const char* kOnEnd = "Unexpected end when reading message headers";
    reader_.Expect(jtObject, "headers");
    while (NextString(jtObjectEnd, "headers", kOnEnd)) {
      const std::string name = reader_.ReadMemberName();
      const TCRJSONTag tag = reader_.Json().ReadTag();
      if (tag == jtNone) throw JSONException(kOnEnd);
      if (tag != jtString)
        throw InvalidDataException(Format("Expected header '%s' to be of type jtString", name));
      headers.SetValue(name, reader_.Json().ReadString());
    }
  }

  TRecordReader reader_;
};

void Require(bool present, std::string_view name) {
  if (!present) throw InvalidDataException(MissingProperty(name));
}

Variant Converted(const TCRJSONValue& value, const TExtTypeInfo& type) {
  return TJSONToObjectDeserializer::JSONValueToVariant(value, type.VarType, type.ObjectClass);
}

TVariantArray BindArguments(const TCRJSONValue& given,
                            const IVxInvocationBinder::TParameters& parameters) {
  const bool packed = parameters.PackedArguments;
  if (given.ChildCount() != parameters.Types.size() || (packed && given.ChildCount() != 1)) {
    throw InvalidDataException(Format("Invocation provides %d argument(s) but target expects %d",
                                      given.ChildCount(), parameters.Types.size()));
  }
  try {
    const JSONValuePtr unpacked =
        packed ? TJSONDeserializer::FromText(given.Child(0)->GetAsString()) : nullptr;
    const auto& array =
        Required(packed ? Required(unpacked.get()).As<TCRJSONArray>() : given.As<TCRJSONArray>());
    TVariantArray arguments;
    for (const JSONValuePtr& element : array.Elements()) {
      arguments.push_back(Converted(*element, parameters.Types[packed ? 0 : arguments.size()]));
    }
    return arguments;
  } catch (const Exception&) {
    throw InvalidDataException(
        "Error binding arguments. Make sure that the types of the provided values match the types "
        "of the hub method being invoked");
  }
}

TMessagePtr MakeInvocation(const THubRecord& record, IVxInvocationBinder& binder, bool streams) {
  std::optional<IVxInvocationBinder::TParameters> parameters;
  TVariantArray arguments;
  try {
    if (record.arguments) parameters = binder.GetParameterTypes(record.target);
    if (parameters) arguments = BindArguments(*record.arguments, *parameters);
  } catch (const std::exception& error) {
    return std::make_unique<TVxInvocationBindingFailureMessage>(record.invocation_id, record.target,
                                                                CloneLibraryException(error));
  }

  if (streams) Require(!record.invocation_id.empty(), "invocationId");
  Require(!record.target.empty(), "target");
  Require(record.arguments != nullptr, "arguments");
  if (streams) {
    return std::make_unique<TVxStreamInvocationMessage>(record.invocation_id, record.target,
                                                        std::move(arguments), record.stream_ids);
  }
  return std::make_unique<TVxInvocationMessage>(
      record.invocation_id, record.target, std::move(arguments),
      parameters && parameters->PackedArguments, record.stream_ids);
}

TMessagePtr MakeStreamItem(const THubRecord& record, IVxInvocationBinder& binder) {
  Variant item;
  try {
    if (record.item) item = Converted(*record.item, binder.GetStreamItemType(record.invocation_id));
  } catch (const std::exception& error) {
    return std::make_unique<TVxStreamBindingFailureMessage>(record.invocation_id,
                                                            CloneLibraryException(error));
  }
  Require(!record.invocation_id.empty(), "invocationId");
  Require(record.item != nullptr, "item");
  return std::make_unique<TVxStreamItemMessage>(record.invocation_id, std::move(item));
}

TMessagePtr MakeCompletion(const THubRecord& record, IVxInvocationBinder& binder) {
  Variant result;
  if (record.result) result = Converted(*record.result, binder.GetReturnType(record.invocation_id));
  Require(!record.invocation_id.empty(), "invocationId");
  if (record.result && !record.error.empty()) throw InvalidDataException(kErrorAndResult);
  return std::make_unique<TVxCompletionMessage>(record.invocation_id, record.error,
                                                std::move(result), record.result != nullptr);
}

TMessagePtr MakeMessage(const THubRecord& record, IVxInvocationBinder& binder) {
  Require(record.type.has_value(), "type");
  switch (static_cast<THubMessageType>(*record.type)) {
    case THubMessageType::kInvocation:
      return MakeInvocation(record, binder, /*streams=*/false);
    case THubMessageType::kStreamInvocation:
      return MakeInvocation(record, binder, /*streams=*/true);
    case THubMessageType::kStreamItem:
      return MakeStreamItem(record, binder);
    case THubMessageType::kCompletion:
      return MakeCompletion(record, binder);
    case THubMessageType::kCancelInvocation:
      Require(!record.invocation_id.empty(), "invocationId");
      return std::make_unique<TVxCancelInvocationMessage>(record.invocation_id);
    case THubMessageType::kPing:
      return std::make_unique<TVxPingMessage>();
    case THubMessageType::kClose:
      return std::make_unique<TVxCloseMessage>(record.error);
  }
  return nullptr;
}

}  // namespace

TMessagePtr TVxJsonHubProtocol::TryParseMessage(TVxReadOnlySequence& input,
                                                IVxInvocationBinder& binder) const {
  const auto text = TVxTextMessageParser::TryParseMessage(input);
  if (!text) return nullptr;
  const THubRecord record(*text);
  TMessagePtr message = MakeMessage(record, binder);
  if (auto* call = dynamic_cast<TVxHubInvocationMessage*>(message.get()))
    call->Headers = record.headers;
  return message;
}

}  // namespace tazmir
