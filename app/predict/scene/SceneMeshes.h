#pragma once

/// A box of kCubeSize each way, centred in x and z and standing on y = 0. Its sub-meshes are the front, the back, the
/// two ends, the top and the bottom.
inline constexpr const char* kCubeMesh = "Cube.mesh";
inline constexpr float kCubeSize = 10;
/// The handle by which a selected barrier is reshaped.
inline constexpr const char* kNotchMesh = "SelectedNotch.mesh";
/// The marker of an access point. Its sub-meshes are the body and the lamp.
inline constexpr const char* kAccessPointMesh = "AP.mesh";

/// Builds the three meshes, with buffers that the picker can read. Their materials must exist.
void CreateSceneMeshes();
