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
/// Waits for the strings under way; a text cache calls it before its first use of the fonts, which the
/// setting thread must be done with. Main thread.
void finishTextsAhead();
/// Hands the count this start took on the font library (TTF_Init, before the setting thread began) to
/// the caller, who lets it go with TTF_Quit: true when there was one to hand over. A text cache made
/// while the strings are being set takes it, so it never calls the font library meanwhile. Main thread.
bool adoptFontLibrary();
/// The pixels set ahead for `text` in `style` (clamped), which pass to the caller; nullopt when that
/// string was not set ahead or was taken already. Main thread, after finishTextsAhead.
std::optional<TextPixels> takeTextAhead(std::string_view text, const TextStyle& style);
/// A string the first frame sets, for the list. Main thread.
void firstFrameSetText(std::string_view text, const TextStyle& style);
/// The first frame is shown: the strings it set are listed in `folder` for the next start (when they
/// changed) and those set ahead and not taken are freed. Main thread.
void textsFirstFrameShown(const std::string& folder);

}  // namespace engine
