#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/connstring/connection_string_param.h"
#include "foundation/connstring/connection_string_text.h"

namespace tazmir {

using TGetConnectionStringParamMethod = std::function<Variant(int prop_code)>;
using TSetConnectionStringParamMethod = std::function<void(int prop_code, const Variant& value)>;
using TCheckConnectionStringParamDefValueMethod =
    std::function<void(int prop_code, Variant& value)>;
using TDecryptEncryptMethod = std::function<std::string(int prop_code, std::string_view text)>;

// How a builder reaches the object whose properties it reads and writes.
struct TConnectionStringOwner {
  TGetConnectionStringParamMethod GetMethod;
  TSetConnectionStringParamMethod SetMethod;

  // Optional: replace a default, and transform a value's text on its way in and out.
  TCheckConnectionStringParamDefValueMethod CheckDefValueMethod;
  TDecryptEncryptMethod DecryptMethod;
  TDecryptEncryptMethod EncryptMethod;
};

class TConnectionStringBuilder;
using TConnectionStringBuilderClass =
    std::unique_ptr<TConnectionStringBuilder> (*)(TConnectionStringOwner owner);

template <class Builder>
[[nodiscard]] std::unique_ptr<TConnectionStringBuilder> MakeConnectionStringBuilder(
    TConnectionStringOwner owner) {
  return std::make_unique<Builder>(std::move(owner));
}

// Turns a connection string into the properties of an owner, and those back into a text.
//
// It holds a table of keys and no values. A descendant adds its keys in its constructor. A builder
// may own an extended builder, so that one text serves two layers. Not thread-safe.
class TConnectionStringBuilder {
 public:
  explicit TConnectionStringBuilder(TConnectionStringOwner owner);
  virtual ~TConnectionStringBuilder();

  // Every setting that differs from its default, secrets included.
  [[nodiscard]] std::string GetConnectionString() const { return Write(/*with_value=*/true); }

  // The same without the values.
  [[nodiscard]] std::string GetParamNames() const { return Write(/*with_value=*/false); }

  // Resets the owner to the defaults and applies the text. When that raises, the previous settings
  // are applied again first.
  void SetConnectionString(std::string_view text);

  // Applies the text over the present settings.
  void ParseConnectionString(std::string_view text);

  // For this builder's own parameters.
  void SetDefaults();

  // Takes the place of a parameter with the same id, if there is one.
  void AddParam(TConnectionStringParam param);
  void DeleteParam(int id);

  // This builder's own parameters, in the order of registration.
  [[nodiscard]] const std::vector<TConnectionStringParam>& Params() const { return params_; }

  // These three go on into the extended builder. Adding or deleting a parameter voids the results.
  [[nodiscard]] std::vector<const TConnectionStringParam*> GetAllParams() const;
  [[nodiscard]] const TConnectionStringParam* FindParamById(int id) const;
  [[nodiscard]] const TConnectionStringParam* FindParamByName(std::string_view name) const;

  // Replaces the extended builder by one for the same owner; null removes it.
  void SetExtBuilderClass(TConnectionStringBuilderClass builder_class);
  [[nodiscard]] TConnectionStringBuilder* ExtBuilder() const { return ext_builder_.get(); }

  void SetDecryptMethod(const TDecryptEncryptMethod& method);
  void SetEncryptMethod(const TDecryptEncryptMethod& method);

 protected:
  // An excluded parameter is never set or written; a text may still name it.
  [[nodiscard]] virtual bool IsParamExcluded(int /*id*/) const { return false; }

  // Sees every pair before any is applied, and may raise.
  virtual void CheckParam(const TConnectionStringPair&) {}

  // Removes the pairs that it accepts from those that no parameter matched. By default it asks
  // ProcessUnknownParam about each.
  virtual void ProcessUnknownParams(TConnectionStringPairs& pairs);
  virtual bool ProcessUnknownParam(std::string_view /*name*/, std::string_view /*value*/) {
    return false;
  }

  // Appends what the parameters do not cover.
  virtual void WriteCustomParams(std::string& /*text*/, bool /*with_value*/) const {}

  [[nodiscard]] virtual std::string_view GetQuotedChars() const { return kDefaultQuotedChars; }

  void AppendParamText(std::string& text, std::string_view name, std::string_view value,
                       bool with_value = true) const;

  [[nodiscard]] const TConnectionStringOwner& Owner() const { return owner_; }

 private:
  void Reset(std::string_view text);
  void ApplyParams(TConnectionStringPairs& pairs);
  void SetParamFromText(const TConnectionStringParam& param, std::string_view text);

  std::string Write(bool with_value) const;
  void WriteParams(std::string& text, bool with_value) const;
  void WriteParam(std::string& text, const TConnectionStringParam& param, bool with_value) const;
  std::string GetParamText(const TConnectionStringParam& param, const Variant& value) const;
  Variant GetDefaultValue(const TConnectionStringParam& param) const;

  TConnectionStringOwner owner_;
  std::vector<TConnectionStringParam> params_;
  std::unique_ptr<TConnectionStringBuilder> ext_builder_;
};

// The base of the data-access layer's builders.
class TCRConnectionStringBuilder : public TConnectionStringBuilder {
 public:
  using TConnectionStringBuilder::TConnectionStringBuilder;

 protected:
  static constexpr int kExcludedId = -8;

  bool IsParamExcluded(int id) const override { return id == kExcludedId; }
};

}  // namespace tazmir
