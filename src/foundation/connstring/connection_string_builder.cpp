#include "foundation/connstring/connection_string_builder.h"

#include <algorithm>

#include "runtime/format.h"

namespace tazmir {
namespace {

using TPriority = TConnectionStringParamPriotity;

constexpr TPriority kPasses[] = {TPriority::ppHighest, TPriority::ppHigh, TPriority::ppNormal,
                                 TPriority::ppLow, TPriority::ppLowest};

// Runs `action`, and puts the text of `context` in front of a failure from below.
template <class Action, class Context>
void WithContext(Action action, Context context) {
  try {
    action();
  } catch (const EConnectionStringError&) {
    throw;
  } catch (const Exception& error) {
    throw EConnectionStringError(context() + "\r\n" + error.Message());
  }
}

}  // namespace

TConnectionStringBuilder::TConnectionStringBuilder(TConnectionStringOwner owner)
    : owner_(std::move(owner)) {
  TAZMIR_CHECK(owner_.GetMethod && owner_.SetMethod);
}

TConnectionStringBuilder::~TConnectionStringBuilder() = default;

void TConnectionStringBuilder::SetConnectionString(std::string_view text) {
  const std::string previous = GetConnectionString();
  if (text == previous) return;
  try {
    Reset(text);
  } catch (...) {
    Reset(previous);
    throw;
  }
}

void TConnectionStringBuilder::Reset(std::string_view text) {
  if (ext_builder_) ext_builder_->SetDefaults();
  SetDefaults();
  ParseConnectionString(text);
}

void TConnectionStringBuilder::SetDefaults() {
  for (const TConnectionStringParam& param : params_) {
    const Variant value = GetDefaultValue(param);
    if (!IsParamExcluded(param.Id) && !value.IsNull()) owner_.SetMethod(param.Id, value);
  }
}

void TConnectionStringBuilder::ParseConnectionString(std::string_view text) {
  TConnectionStringPairs pairs = ParseToList(text);
  for (const TConnectionStringPair& pair : pairs) CheckParam(pair);

  ApplyParams(pairs);
  if (ext_builder_) ext_builder_->ApplyParams(pairs);
  ProcessUnknownParams(pairs);
  if (ext_builder_) ext_builder_->ProcessUnknownParams(pairs);

  if (!pairs.empty()) {
    throw EConnectionStringError(Format("Connection parameter name is unknown: %s", pairs[0].Name));
  }
}

void TConnectionStringBuilder::ApplyParams(TConnectionStringPairs& pairs) {
  for (const TPriority priority : kPasses) {
    for (auto pair = pairs.begin(); pair != pairs.end();) {
      const auto param = std::ranges::find_if(params_, [&](const TConnectionStringParam& own) {
        return own.Priority == priority && own.MatchesName(pair->Name);
      });
      if (param == params_.end()) {
        ++pair;
        continue;
      }
      if (!IsParamExcluded(param->Id)) SetParamFromText(*param, pair->Value);
      pair = pairs.erase(pair);
    }
  }
}

void TConnectionStringBuilder::SetParamFromText(const TConnectionStringParam& param,
                                                std::string_view text) {
  WithContext(
      [&] {
        const std::string plain =
            owner_.DecryptMethod ? owner_.DecryptMethod(param.Id, text) : std::string(text);
        owner_.SetMethod(param.Id, param.TextToValue(plain));
      },
      [&] {
        return Format("Invalid connection parameter or value:\r\n  %s=%s", param.Name,
                      param.IsSecret ? "***" : text);
      });
}

void TConnectionStringBuilder::ProcessUnknownParams(TConnectionStringPairs& pairs) {
  std::erase_if(pairs,
                [this](const auto& pair) { return ProcessUnknownParam(pair.Name, pair.Value); });
}

std::string TConnectionStringBuilder::Write(bool with_value) const {
  std::string text;
  WriteParams(text, with_value);
  if (ext_builder_) ext_builder_->WriteParams(text, with_value);
  WriteCustomParams(text, with_value);
  if (ext_builder_) ext_builder_->WriteCustomParams(text, with_value);
  return text;
}

void TConnectionStringBuilder::WriteParams(std::string& text, bool with_value) const {
  for (const TPriority priority : kPasses) {
    for (const TConnectionStringParam& param : params_) {
      if (param.Priority != priority || IsParamExcluded(param.Id)) continue;
      WithContext([&] { WriteParam(text, param, with_value); },
                  [&] { return Format("Internal error\r\nConnection parameter: %s", param.Name); });
    }
  }
}

void TConnectionStringBuilder::WriteParam(std::string& text, const TConnectionStringParam& param,
                                          bool with_value) const {
  const Variant value = owner_.GetMethod(param.Id);
  const bool is_empty_text = value.IsText() && value.To<std::string>().empty();
  if (value.IsNull() || (is_empty_text && param.DataType != TConnectionStringParamType::kString)) {
    return;
  }

  const std::string value_text = GetParamText(param, value);
  const auto reads_the_same = [&](const Variant& other) {
    return !other.IsNull() && GetParamText(param, other) == value_text;
  };
  const Variant default_value = GetDefaultValue(param);
  const bool omitted =
      !default_value.IsNull() &&
      (reads_the_same(default_value) || std::ranges::any_of(param.OmittedValues, reads_the_same));
  if (!omitted) AppendParamText(text, param.Name, value_text, with_value);
}

void TConnectionStringBuilder::AppendParamText(std::string& text, std::string_view name,
                                               std::string_view value, bool with_value) const {
  AppendText(text, name);
  if (with_value) text += "=" + QuoteValue(value, GetQuotedChars());
}

std::string TConnectionStringBuilder::GetParamText(const TConnectionStringParam& param,
                                                   const Variant& value) const {
  const std::string text = param.ValueToText(value);
  return owner_.EncryptMethod ? owner_.EncryptMethod(param.Id, text) : text;
}

Variant TConnectionStringBuilder::GetDefaultValue(const TConnectionStringParam& param) const {
  Variant value = param.DefaultValue;
  if (owner_.CheckDefValueMethod) owner_.CheckDefValueMethod(param.Id, value);
  return value;
}

void TConnectionStringBuilder::AddParam(TConnectionStringParam param) {
  const auto same = std::ranges::find(params_, param.Id, &TConnectionStringParam::Id);
  (same == params_.end() ? params_.emplace_back() : *same) = std::move(param);
}

void TConnectionStringBuilder::DeleteParam(int id) {
  std::erase_if(params_, [id](const TConnectionStringParam& param) { return param.Id == id; });
}

std::vector<const TConnectionStringParam*> TConnectionStringBuilder::GetAllParams() const {
  std::vector<const TConnectionStringParam*> all;
  for (const auto* builder = this; builder; builder = builder->ExtBuilder()) {
    for (const TConnectionStringParam& param : builder->params_) all.push_back(&param);
  }
  return all;
}

const TConnectionStringParam* TConnectionStringBuilder::FindParamById(int id) const {
  for (const TConnectionStringParam* param : GetAllParams()) {
    if (param->Id == id) return param;
  }
  return nullptr;
}

const TConnectionStringParam* TConnectionStringBuilder::FindParamByName(
    std::string_view name) const {
  for (const TConnectionStringParam* param : GetAllParams()) {
    if (param->MatchesName(name)) return param;
  }
  return nullptr;
}

void TConnectionStringBuilder::SetExtBuilderClass(TConnectionStringBuilderClass builder_class) {
  ext_builder_ = builder_class ? builder_class(owner_) : nullptr;
}

void TConnectionStringBuilder::SetDecryptMethod(const TDecryptEncryptMethod& method) {
  owner_.DecryptMethod = method;
  if (ext_builder_) ext_builder_->SetDecryptMethod(method);
}

void TConnectionStringBuilder::SetEncryptMethod(const TDecryptEncryptMethod& method) {
  owner_.EncryptMethod = method;
  if (ext_builder_) ext_builder_->SetEncryptMethod(method);
}

}  // namespace tazmir
