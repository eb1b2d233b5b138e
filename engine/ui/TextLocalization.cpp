/*
 * Looks up the translated form of a text and fills the cache on a miss; a reference into the cache
 * is good only until the cache is next cleared.
 */
#include "engine/ui/TextLocalization.h"

namespace eng::ui {

namespace {
constexpr size_t kCacheLimit = 4096;
}

void TextLocalization::SetTranslate(Translate translate) {
    translate_ = std::move(translate);
    cache_.clear();
}

const std::string& TextLocalization::Shown(const std::string& source) {
    if (!translate_ || source.empty()) return source;
    auto it = cache_.find(source);
    if (it != cache_.end()) return it->second;
    if (cache_.size() >= kCacheLimit) cache_.clear();
    return cache_.emplace(source, translate_(source)).first->second;
}

}  // namespace eng::ui
