#!/usr/bin/env bash
# The automatic run draws objects in file order, whatever their depths: a near
# triangle listed before a larger far one that hides it on the screen is
# painted over and leaves no trace; listed after it, it shows.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

# World x, y, z are written as X = x, Y = z, Z = y.
near='Named object: "Near"
Tri-mesh, Vertices: 3     Faces: 1
Vertex list:
Vertex 0:  X: -50.0     Y: -200.0     Z: -50.0
Vertex 1:  X: 50.0     Y: -200.0     Z: -50.0
Vertex 2:  X: 0.0     Y: -200.0     Z: 50.0
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
'
far='Named object: "Far"
Tri-mesh, Vertices: 3     Faces: 1
Vertex list:
Vertex 0:  X: -150.0     Y: -60.0     Z: -200.0
Vertex 1:  X: 150.0     Y: 460.0     Z: -200.0
Vertex 2:  X: 0.0     Y: 200.0     Z: 250.0
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
'
printf '%s' "$near$far" > "$WORK/near_far.asc"
printf '%s' "$far$near" > "$WORK/far_near.asc"
printf '%s' "$far" > "$WORK/far.asc"
printf '%s' "$near" > "$WORK/near.asc"

key_script "$WORK/keys" "ab1" 2
for scene in near_far far_near far near; do
  for shading in 3 5; do
    run_in "$WORK" --keys "$WORK/keys" --capture "$WORK/$scene-$shading" "$scene.asc" "$shading" 0 0 0
    expect_status 0
  done
done
for shading in 3 5; do
  for frame in 00001 00002; do
    same_frames "$WORK/near_far-$shading/frame-$frame.png" "$WORK/far-$shading/frame-$frame.png"
    different_frames "$WORK/far_near-$shading/frame-$frame.png" "$WORK/far-$shading/frame-$frame.png"
    different_frames "$WORK/near-$shading/frame-$frame.png" "$WORK/far-$shading/frame-$frame.png"
  done
done
