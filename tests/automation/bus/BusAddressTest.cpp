/*
 * Checks which bus addresses isLocalBusAddress accepts: the empty default and unix sockets pass,
 * while any tcp, nonce-tcp or autolaunch entry fails, even after a unix one.
 */
#include <gtest/gtest.h>

#include "automation/bus/BusAddress.h"

namespace tarvix::bus {
namespace {

TEST(BusAddressTest, OnlyLocalSocketsAreAccepted) {
  const struct {
    const char* address;
    bool local;
  } cases[] = {
      {"", true},  // the bus library's own default: the user's socket
      {"unix:path=/run/user/1000/bus", true},
      {"unix:abstract=/tmp/dbus-x,guid=0123", true},
      {"unix:path=/a;unix:tmpdir=/tmp", true},
      {"tcp:host=localhost,port=1234", false},
      {"nonce-tcp:host=example.org,port=1", false},
      {"unix:path=/a;tcp:host=example.org,port=1", false},
      {"autolaunch:", false},
  };
  // The address is printed on failure to name the case.
  for (const auto& c : cases) EXPECT_EQ(isLocalBusAddress(QString::fromLatin1(c.address)), c.local) << c.address;
}

}  // namespace
}  // namespace tarvix::bus
