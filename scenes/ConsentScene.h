#pragma once
// Build index 0: the consent step. A loading view while the country is looked up, and the consent
// question (yes, no, the privacy policy) for players in a listed country.
namespace engine {
class Scene;
}

namespace glimmer {

void buildConsentScene(engine::Scene& scene);

}  // namespace glimmer
