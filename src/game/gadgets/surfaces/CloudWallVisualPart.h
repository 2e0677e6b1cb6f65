#pragma once
// Every level scene holds one `CloudWallVisual`, which fades the shared cloud-wall materials.

namespace CloudWallVisualPart {
inline constexpr const char* kPartName = "Cloud Wall Visual";
inline constexpr int kOrder = 40;
void Register();
} // namespace CloudWallVisualPart
