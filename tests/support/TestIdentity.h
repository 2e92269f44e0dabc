#pragma once
// The identity a test executable runs under: the engine's suites use the small fixtures in
// tests/support/fixtures (EngineIdentity.cpp), the game's suites the game's own (GameIdentity.cpp).
// CMakeLists.txt links exactly one of the two into each suite; TestMain sets it before any test.
namespace testsupport {
void useSuiteIdentity();
}
