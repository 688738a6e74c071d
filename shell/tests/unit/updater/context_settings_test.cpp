// The updater settings that the shipped context yields.
#include <gtest/gtest.h>

#include "context/app_context.hpp"
#include "updater/minisign.hpp"
#include "updater/updater.hpp"

namespace tessarune::updater {
namespace {

TEST(SettingsFromContext, TakesEndpointsKeyAndRunningVersion) {
  auto ctx = context::build_app_context();
  const UpdaterSettings s = settings_from_context(*ctx);
  EXPECT_EQ(s.endpoints, ctx->config.updater_endpoints);
  ASSERT_FALSE(s.endpoints.empty());
  EXPECT_TRUE(s.endpoints.front().starts_with("https://")) << s.endpoints.front();
  EXPECT_EQ(s.current_version, "3.1.56");
  EXPECT_EQ(s.target, "linux");
  // The compiled-in key must be one the verifier accepts, or no update could ever install.
  auto key = minisign::parse_public_key_base64(s.pubkey);
  EXPECT_TRUE(key) << key.error().message;
}

}  // namespace
}  // namespace tessarune::updater
