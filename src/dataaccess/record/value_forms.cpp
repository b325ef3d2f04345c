#include "dataaccess/record/value_forms.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/numeric/integers.h"
#include "foundation/text/char_buffer.h"
#include "foundation/time/sql_timestamp.h"
#include "runtime/guid.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "values/blob.h"
#include "values/string_heap.h"
#include "values/variant_object.h"

namespace tazmir {
namespace {

[[noreturn]] void RaiseCannotConvert() { throw EConvertError("Cannot convert type"); }

[[noreturn]] void RaiseCannotConvert(TDataType type) {
  throw EConvertError("Cannot convert type " + std::to_string(ToUnderlying(type)));
}

// Fills a caller's buffer from its start.
class TClientWriter {
 public:
  explicit TClientWriter(ByteSpan dest) : rest_(dest) {}

  void PutBytes(ByteView bytes) {
    if (bytes.size() > rest_.size()) throw ERangeError("Buffer is too small for the field value");
    CopyBytes(bytes, rest_.data());
    rest_ = rest_.subspan(bytes.size());
  }

  template <class T>
  size_t Put(const T& value) {
    PutBytes({reinterpret_cast<const uint8_t*>(&value), sizeof value});
    return sizeof value;
  }

 private:
  ByteSpan rest_;
};

ByteView TakeBytes(ByteView source, size_t size) {
  TAZMIR_CHECK(source.size() >= size, "Invalid data size");
  return source.first(size);
}

template <class T>
T Take(ByteView source) {
  return LoadUnaligned<T>(TakeBytes(source, sizeof(T)).data());
}

bool IsFractional(const Variant& value) {
  return value.Is<float>() || value.Is<double>() || value.Is<TCurrency>();
}

bool IsNumber(const Variant& value) { return value.IsInteger() || IsFractional(value); }

template <class T>
T ConvertOrRaise(const Variant& value) {
  if (auto converted = value.TryTo<T>()) return *converted;
  RaiseCannotConvert();
}

// Where a value is written, and on what terms.
struct TTarget : TFieldSlot {
  TStringHeap& Heap;
  bool IsDatabaseValue;

  [[nodiscard]] double Rounded(double value) const {
    return IsDatabaseValue ? value : RoundToScale(Scale, value);
  }
};

// Each form below has ToClient, FromClient, ToVariant and FromVariant for one family of types.

// Copied as it is, and without a variant form. The others start from this.
struct TPlainForm {
  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    out.PutBytes({value.Data, GetBufferSize(value.DataType, 0)});
    return 0;
  }
  static void FromClient(const TTarget& slot, ByteView source) {
    CopyBytes(TakeBytes(source, GetBufferSize(slot.DataType, 0)), slot.Data);
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    RaiseCannotConvert(value.DataType);
  }
  static void FromVariant(const TTarget&, const Variant&) { RaiseCannotConvert(); }
};

struct TNoForm : TPlainForm {
  static size_t ToClient(const TStoredValue& value, TClientWriter) {
    RaiseCannotConvert(value.DataType);
  }
  static void FromClient(const TTarget&, ByteView) { RaiseCannotConvert(); }
};

template <class Char>
struct TTextForm {
  using Text = std::basic_string<Char>;

  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    out.PutBytes(AsBytes(value.Text<Char>()));
    out.Put(Char());
    return value.Length;
  }
  static void FromClient(const TTarget& slot, ByteView source) {
    if constexpr (sizeof(Char) == 1) {
      slot.SetText(AsText(source), slot.Heap);
    } else {
      Text aligned(source.size() / sizeof(Char), 0);
      CopyBytes(source.first(aligned.size() * sizeof(Char)), aligned.data());
      slot.SetText(aligned, slot.Heap);
    }
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading how) {
    return how.Trim ? WithoutPadding(value.Text<Char>()) : value.Text<Char>();
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    slot.SetText(value.To<Text>(), slot.Heap);
  }
};

struct TGuidForm : TTextForm<char> {
  static void FromClient(const TTarget& slot, ByteView source) { Store(slot, AsText(source)); }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return value.Length == 0 ? GUIDToString({}) : Text(value.Text<char>());
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    Store(slot, value.To<Text>());
  }
  static void Store(TTarget slot, std::string_view text) {
    slot.Capacity = kGuidTextSize;
    slot.SetText(text, slot.Heap);
  }
};

struct TBytesForm {
  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    out.PutBytes(value.Bytes());
    return value.Length;
  }
  static void FromClient(const TTarget& slot, ByteView source) {
    slot.SetBytes(source.first(std::min(source.size(), slot.Capacity)), slot.Heap);
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return ToBytes(value.Bytes());
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    TAZMIR_CHECK(value.Is<TBytes>(), "Invalid VType");
    slot.SetBytes(*value.GetIf<TBytes>(), slot.Heap);
  }
};

struct TCountedBytesForm : TBytesForm {
  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    if (value.Length > kMaxValueLen) throw ERangeError();
    out.Put(static_cast<TValueLen>(value.Length));
    return TBytesForm::ToClient(value, out);
  }
  static void FromClient(const TTarget& slot, ByteView source) {
    if (!source.empty()) {
      const size_t count = Take<TValueLen>(source);
      source = TakeBytes(source.subspan(sizeof(TValueLen)), count);
    }
    TBytesForm::FromClient(slot, source);
  }
};

// A well-formed number that the type cannot hold is told apart from a text that is no number.
template <class T>
T ParseInteger(std::string_view text) {
  if (const auto number = TryStrToInt<T>(text)) return *number;
  std::string_view digits = Trim(text);
  TakeSign(digits);
  const bool is_decimal = !digits.empty() && std::ranges::all_of(digits, IsDigit);
  if (is_decimal || TryStrToInt<uint64_t>(digits)) RaiseCannotConvert();
  return StrToInt<T>(text);
}

// An 8-bit value has a slot of 16 bits, of which only the low byte is read.
template <class T>
struct TIntegerForm {
  using Slot = std::conditional_t<sizeof(T) == 1, int16_t, T>;
  using Client = std::conditional_t<std::same_as<T, uint32_t>, uint64_t, Slot>;

  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    out.Put(Client{value.As<T>()});
    return 0;
  }
  static void FromClient(const TTarget& slot, ByteView source) { slot.Set(Slot{Take<T>(source)}); }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) { return value.As<T>(); }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    if (value.IsText()) return slot.Set(Slot{ParseInteger<T>(value.To<std::string>())});
    if (!Accepts(value)) RaiseCannotConvert();
    slot.Set(Slot{ConvertOrRaise<T>(value)});
  }
  static bool Accepts(const Variant& value) {
    if (std::same_as<T, uint64_t> && value.Is<TCurrency>()) return false;
    return sizeof(T) == 1 || IsNumber(value);
  }
};

struct TBooleanForm : TPlainForm {
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return value.As<uint16_t>() != 0;
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    if (value.IsText()) return slot.Set(uint16_t{StrToBool(value.To<std::string>())});
    if (!IsNumber(value) && !value.Is<bool>()) RaiseCannotConvert();
    slot.Set(uint16_t{value.To<bool>()});
  }
};

// Integers are stored as they are; only what may have a fraction is rounded.
long double VariantToFloat(const TTarget& slot, const Variant& value) {
  if (value.IsInteger()) return value.To<long double>();
  if (value.IsText()) return slot.Rounded(StrToFloat(value.To<std::string>()));
  if (!IsFractional(value)) RaiseCannotConvert();
  return slot.Rounded(value.To<double>());
}

struct TSingleForm {
  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    out.Put(double{value.As<float>()});
    return 0;
  }
  static void FromClient(const TTarget& slot, ByteView source) {
    Store(slot, Take<double>(source));
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return double{value.As<float>()};
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    Store(slot, VariantToFloat(slot, value));
  }
  static void Store(const TTarget& slot, long double value) {
    if (std::isfinite(value) && std::abs(value) > FLT_MAX) RaiseCannotConvert();
    slot.Set(static_cast<float>(value));
  }
};

struct TCurrencyForm : TPlainForm {
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return value.As<double>();
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    slot.Set(static_cast<double>(VariantToFloat(slot, value)));
  }
};

struct TDoubleForm : TCurrencyForm {
  static void FromClient(const TTarget& slot, ByteView source) {
    slot.Set(slot.Rounded(Take<double>(source)));
  }
};

struct TExtendedForm : TPlainForm {
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return static_cast<double>(LoadExtended(value.Data));
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    StoreExtended(slot.Data, VariantToFloat(slot, value));
  }
};

template <class T>
struct TDecimalForm : TPlainForm {
  static Variant ToVariant(const TStoredValue& value, TVariantReading) { return value.As<T>(); }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    if constexpr (std::same_as<T, TBcd>) {
      slot.Set(StrToBcd(value.To<std::string>()));
    } else {
      slot.Set(ConvertOrRaise<T>(value));
    }
  }
};

struct TDateForm {
  static size_t ToClient(const TStoredValue& value, TClientWriter out) {
    std::array<uint8_t, sizeof(TDateTimeMs)> buffer;
    const size_t size =
        DateTimeToInternal(value.As<TDateTime>(), buffer, DateFormatOf(value.DataType));
    out.PutBytes(ByteView(buffer).first(size));
    return 0;
  }
  static void FromClient(const TTarget& slot, ByteView source) {
    slot.Set(InternalToDateTime(source, DateFormatOf(slot.DataType)));
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    TTimeStamp stamp = ToTimeStamp(value.As<TDateTime>());
    if (value.DataType == dtDate) stamp.Time = {};
    if (value.DataType == dtTime) stamp.Date = kDateTimeEpoch;
    return DateTimeFromTimeStamp(stamp);
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    slot.Set(value.To<TDateTime>());
  }
};

// Also for dtSQLTimeStampOffset, whose zone is neither read nor written.
struct TTimeStampForm : TPlainForm {
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    return value.As<TSQLTimeStamp>();
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    slot.Set(VarToSQLTimeStamp(value));
  }
};

template <class T>
T& ObjectOf(const TStoredValue& cell) {
  TSharedObject* object = cell.Object();
  TAZMIR_CHECK(object, "Invalid SharedObject");
  return CheckedCast<T>(*object);
}

template <class T>
const T& ClientObject(ByteView source) {
  return ObjectOf<T>({TakeBytes(source, sizeof(void*)).data()});
}

struct TBlobForm : TPlainForm {
  static void FromClient(const TTarget& slot, ByteView source) {
    TBlob& blob = ObjectOf<TBlob>(slot.Value());
    const TBlob& new_value = ClientObject<TBlob>(source);
    if (&new_value == &blob) return;
    if (new_value.IsNull()) return blob.Clear();
    const bool same_kind = new_value.IsUnicode() == blob.IsUnicode();
    if (same_kind || slot.DataType == dtBlob) return blob.SetAsBytes(new_value.GetAsBytes());
    blob.SetAsString(new_value.GetAsString());
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading how) {
    const TBlob* blob = value.Object<TBlob>();
    Ref<TBlob> earlier;
    if (blob && how.UseRollback && blob->RollbackEnabled()) {
      earlier = blob->Clone(/*from_rollback=*/true, /*clone_data=*/true);
      blob = earlier.get();
    }
    if (!blob || blob->IsNull()) return Null;
    if (value.DataType == dtMemo) return blob->GetAsString();
    if (value.DataType == dtWideMemo) return blob->GetAsWideString();
    return blob->GetAsBytes();
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    TBlob& blob = ObjectOf<TBlob>(slot.Value());
    if (slot.DataType == dtWideMemo) return blob.SetAsWideString(value.To<std::u16string>());
    if (slot.DataType == dtBlob && value.Is<TBytes>()) {
      return blob.SetAsBytes(*value.GetIf<TBytes>());
    }
    blob.SetAsString(value.To<std::string>());
  }
};

struct TVariantForm : TPlainForm {
  static void FromClient(const TTarget& slot, ByteView source) {
    FromVariant(slot, ClientObject<TVariantObject>(source).Value);
  }
  static Variant ToVariant(const TStoredValue& value, TVariantReading) {
    const auto* object = value.Object<TVariantObject>();
    return object ? object->Value : Variant(Null);
  }
  static void FromVariant(const TTarget& slot, const Variant& value) {
    ObjectOf<TVariantObject>(slot.Value()).Value = value;
  }
};

// The one place that says which form a type has.
template <class Action>
decltype(auto) WithFormOf(TDataType type, Action action) {
  // clang-format off
  switch (type) {
    case dtAnsiString: case dtAnsiStringRef:         return action(TTextForm<char>());
    case dtWideString: case dtWideStringRef:         return action(TTextForm<char16_t>());
    case dtAnsiFixedChar: case dtWideFixedChar:      return action(TNoForm());
    case dtGuid:                                     return action(TGuidForm());
    case dtBytes:                                    return action(TBytesForm());
    case dtVarBytes: case dtVarBytesRef:             return action(TCountedBytesForm());
    case dtInt8:                                     return action(TIntegerForm<int8_t>());
    case dtInt16:                                    return action(TIntegerForm<int16_t>());
    case dtInt32:                                    return action(TIntegerForm<int32_t>());
    case dtInt64:                                    return action(TIntegerForm<int64_t>());
    case dtUInt8:                                    return action(TIntegerForm<uint8_t>());
    case dtUInt16:                                   return action(TIntegerForm<uint16_t>());
    case dtUInt32:                                   return action(TIntegerForm<uint32_t>());
    case dtUInt64:                                   return action(TIntegerForm<uint64_t>());
    case dtBoolean:                                  return action(TBooleanForm());
    case dtSingle:                                   return action(TSingleForm());
    case dtDouble:                                   return action(TDoubleForm());
    case dtExtended:                                 return action(TExtendedForm());
    case dtCurrency:                                 return action(TCurrencyForm());
    case dtBCD:                                      return action(TDecimalForm<TCurrency>());
    case dtFmtBCD:                                   return action(TDecimalForm<TBcd>());
    case dtDate: case dtTime: case dtDateTime:       return action(TDateForm());
    case dtSQLTimeStamp: case dtSQLTimeStampOffset:  return action(TTimeStampForm());
    case dtBlob: case dtMemo: case dtWideMemo:       return action(TBlobForm());
    case dtVariant:                                  return action(TVariantForm());
    default:                                         return action(TPlainForm());
  }
  // clang-format on
}

}  // namespace

size_t GetClientSize(TDataType type, size_t length) {
  // Not less than the slot in place, nor than the widened dtUInt32 and dtSingle.
  return std::max(GetBufferSize(InPlaceType(type), length), sizeof(uint64_t));
}

size_t ReadClientForm(const TStoredValue& value, ByteSpan dest) {
  return WithFormOf(value.DataType,
                    [&](auto form) { return form.ToClient(value, TClientWriter(dest)); });
}

void WriteClientForm(const TFieldSlot& slot, ByteView source, TStringHeap& heap,
                     bool is_database_value) {
  const TTarget target{slot, heap, is_database_value};
  WithFormOf(slot.DataType, [&](auto form) { form.FromClient(target, source); });
}

Variant ReadVariant(const TStoredValue& value, TVariantReading how) {
  return WithFormOf(value.DataType, [&](auto form) { return form.ToVariant(value, how); });
}

void WriteVariant(const TFieldSlot& slot, const Variant& value, TStringHeap& heap,
                  bool is_database_value) {
  const TTarget target{slot, heap, is_database_value};
  WithFormOf(slot.DataType, [&](auto form) { form.FromVariant(target, value); });
}

Variant BlobToVariant(const TBlob& blob) {
  return blob.IsNull() ? Variant(Null) : Variant(blob.GetAsBytes());
}

double RoundToScale(int scale, double value) {
  if (scale <= 0 || !std::isnormal(value) || std::abs(value) >= 0x1p50) return value;
  const double factor = IntPower10(static_cast<unsigned>(scale));
  const double scaled = value * factor;
  return scaled == std::trunc(scaled) ? value : std::round(scaled) / factor;
}

size_t DateTimeToInternal(TDateTime value, ByteSpan dest, TDateFormat format) {
  TClientWriter out(dest);
  if (format == TDateFormat::dfDateTime) return out.Put(value);
  const TTimeStamp stamp = ToTimeStamp(value);
  if (format == TDateFormat::dfDate) return out.Put(stamp.Date);
  if (format == TDateFormat::dfTime) return out.Put(stamp.Time);
  return out.Put(ToDateTimeMs(stamp));
}

TDateTime InternalToDateTime(ByteView source, TDateFormat format) {
  switch (format) {
    case TDateFormat::dfDate:
      return DateTimeFromTimeStamp({Take<TDayNumber>(source), {}});
    case TDateFormat::dfTime:
      return DateTimeFromTimeStamp({kDateTimeEpoch, Take<TTimeOfDay>(source)});
    case TDateFormat::dfMSecs:
      return DateTimeFromTimeStamp(
          ToTimeStamp(TDateTimeMs{std::trunc(Take<TDateTimeMs>(source).milliseconds)}));
    case TDateFormat::dfDateTime:
      break;
  }
  return Take<TDateTime>(source);
}

}  // namespace tazmir
