#pragma once
// TextsAhead: the strings a start's first frame set, listed when it is shown, are set again by the next
// start on a thread of its own while the window opens, so that first frame only makes their textures.
// Like the rasters read ahead (RasterDiskCache.h), it is a window's: a head-less run sets its strings
// as it draws.
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/TextSetting.h"

namespace engine {

/// Starts setting, on a thread of its own, the strings listed in `folder` by the last start's first
/// frame (none when the folder is empty or holds no list). Main thread, before any TextCache exists.
void setTextsAhead(const std::string& folder);
/// Waits for the strings under way; the text caches call it before their first use of the fonts, which
/// the setting thread must be done with. Main thread.
void finishTextsAhead();
/// The pixels set ahead for `text` in `style` (clamped), which pass to the caller; nullopt when that
/// string was not set ahead or was taken already. Main thread, after finishTextsAhead.
std::optional<TextPixels> takeTextAhead(std::string_view text, const TextStyle& style);
/// A string the first frame sets, for the list. Main thread.
void firstFrameSetText(std::string_view text, const TextStyle& style);
/// The first frame is shown: the strings it set are listed in `folder` for the next start (when they
/// changed) and those set ahead and not taken are freed. Main thread.
void textsFirstFrameShown(const std::string& folder);

}  // namespace engine
