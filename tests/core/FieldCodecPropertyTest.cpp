// Field values written as text read back as the same value.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/FieldCodec.h"

namespace bd::test {
namespace {

// For types whose == means the same value. The floating-point property compares bits instead,
// because -0 == 0 would hide a lost sign.
template <class T>
void roundTrips(T value) {
    T back{};
    // An empty context is enough, since numbers name no scene objects to look up.
    RC_ASSERT(FieldCodec<T>::fromText(FieldCodec<T>::toText(value), back, FieldContext{}));
    RC_ASSERT(back == value);
}

RC_GTEST_PROP(FieldCodecProperty, WholeNumbersRoundTrip, ()) {
    roundTrips(*rc::gen::arbitrary<int>());
    roundTrips(*rc::gen::arbitrary<std::int64_t>());
    roundTrips(*rc::gen::arbitrary<std::uint8_t>());
    roundTrips(*rc::gen::arbitrary<bool>());
}

// Every finite float and double, denormals and -0 included, comes back bit for bit.
RC_GTEST_PROP(FieldCodecProperty, FiniteFloatsRoundTripBitExact, ()) {
    // Drawing the bits rather than the number makes every pattern possible, denormals and both
    // zeros among them.
    const float f = std::bit_cast<float>(*rc::gen::arbitrary<std::uint32_t>());
    const double d = std::bit_cast<double>(*rc::gen::arbitrary<std::uint64_t>());
    // Random bits also give NaN and infinities, which are dropped here. They need an exponent of
    // all ones, about 1 float in 256, so few draws are lost.
    RC_PRE(std::isfinite(f) && std::isfinite(d));
    float fb = 0;
    RC_ASSERT(FieldCodec<float>::fromText(FieldCodec<float>::toText(f), fb, FieldContext{}));
    RC_ASSERT(std::bit_cast<std::uint32_t>(fb) == std::bit_cast<std::uint32_t>(f));
    double db = 0;
    RC_ASSERT(FieldCodec<double>::fromText(FieldCodec<double>::toText(d), db, FieldContext{}));
    RC_ASSERT(std::bit_cast<std::uint64_t>(db) == std::bit_cast<std::uint64_t>(d));
}

RC_GTEST_PROP(FieldCodecProperty, ListsOfNumbersRoundTrip, ()) {
    // The generated lists include empty ones, so empty text has to read back as no elements.
    roundTrips(*rc::gen::arbitrary<std::vector<int>>());
}

}  // namespace
}  // namespace bd::test
