/*
 * Checks which settings make two sets of transport options unequal, and that attached proxy
 * options are neither copied nor replaced along with the options that point to them. The first
 * test changes one field at a time and compares the result with a default object.
 */
#include "security/transport/options.h"

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// The identity type keeps `value` out of deduction, so "x" converts to the type of the member.
template <class Options, class Value>
bool CountsForEquals(Value Options::*setting, std::type_identity_t<Value> value) {
  Options changed;
  changed.*setting = value;
  return !changed.Equals(Options());
}

TEST(TransportOptions, PoolKeyCoversAddressesAndCredentials) {
  for (const auto text :
       {&TProxyOptions::Hostname, &TProxyOptions::Username, &TProxyOptions::Password}) {
    EXPECT_TRUE(CountsForEquals(text, "x"));
  }
  for (const auto text : {&THttpOptions::Url, &THttpOptions::Username, &THttpOptions::Password,
                          &THttpOptions::Token}) {
    EXPECT_TRUE(CountsForEquals(text, "x"));
  }
  EXPECT_TRUE(CountsForEquals(&THttpOptions::TrustServerCertificate, true));
  EXPECT_FALSE(CountsForEquals(&TProxyOptions::ResolveDNS, false));
  EXPECT_FALSE(CountsForEquals(&TProxyOptions::SystemProxyFound, true));
  EXPECT_FALSE(CountsForEquals(&THttpOptions::Enabled, true));
}

TEST(TransportOptions, AttachedProxyOptionsStayWithTheirOwner) {
  TProxyOptions source_proxy;
  source_proxy.Hostname = "proxy";
  THttpOptions source;
  source.Url = "http://tunnel/";
  source.SetProxyOptions(&source_proxy);

  THttpOptions copy = source;
  EXPECT_EQ(copy.Url, source.Url);
  EXPECT_RAISES(copy.GetProxyOptions(), ArgumentException, "ProxyOptions");

  TProxyOptions own_proxy;
  copy.SetProxyOptions(&own_proxy);
  // Neither a source with proxy options attached nor one without any may displace `own_proxy`.
  copy = source;
  copy = THttpOptions();
  EXPECT_EQ(&copy.GetProxyOptions(), &own_proxy);
  EXPECT_EQ(own_proxy.Hostname, "proxy");
}

}  // namespace
}  // namespace tazmir
