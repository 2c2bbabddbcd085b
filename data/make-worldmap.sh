#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates data/world.dat, the outlines the map window draws: land at 1:110m
# and 1:50m and the borders between countries at both scales, from Natural
# Earth's public-domain data as the npm package world-atlas holds it (TopoJSON).
# The package goes into a private temporary folder that is removed afterwards.
#
# world.dat, all numbers little-endian:
#   8 bytes "NVWORLD1"; u32 layer count; then per layer:
#   u32 kind (1 land 1:110m, 2 land 1:50m, 3 borders 1:110m, 4 borders 1:50m),
#   u32 line count, u32 point count, u32 points of each line,
#   then every point as i32 longitude, i32 latitude in millionths of a degree.
# Land lines are closed rings (outer edges and lakes alike, filled even-odd);
# border lines are open.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
npm install --no-save --no-audit --no-fund --prefix "$work" world-atlas@2 >/dev/null
atlas="$work/node_modules/world-atlas"

node - "$atlas" "$here/world.dat" <<'JS'
const fs = require('fs');
const path = require('path');
const [atlas, target] = process.argv.slice(2);
const read = (name) => JSON.parse(fs.readFileSync(path.join(atlas, name), 'utf8'));

// Arcs are delta-encoded on a quantised grid; decode them once per topology.
function decodeArcs(topology) {
    const [sx, sy] = topology.transform.scale;
    const [tx, ty] = topology.transform.translate;
    return topology.arcs.map((arc) => {
        let x = 0, y = 0;
        return arc.map(([dx, dy]) => {
            x += dx;
            y += dy;
            return [Math.round((x * sx + tx) * 1e6), Math.round((y * sy + ty) * 1e6)];
        });
    });
}

// A ring or line from arc indices; ~i is arc i walked backwards.
function joinArcs(arcs, indices) {
    const points = [];
    for (const index of indices) {
        const arc = index < 0 ? arcs[~index].slice().reverse() : arcs[index];
        points.push(...(points.length ? arc.slice(1) : arc));
    }
    return points;
}

function polygonsOf(geometry) {
    if (geometry.type === 'Polygon') return [geometry.arcs];
    if (geometry.type === 'MultiPolygon') return geometry.arcs;
    return [];
}

function landRings(topology) {
    const arcs = decodeArcs(topology);
    const rings = [];
    for (const geometry of topology.objects.land.geometries)
        for (const polygon of polygonsOf(geometry))
            for (const ring of polygon) rings.push(joinArcs(arcs, ring));
    return rings;
}

// The arcs that two different countries share.
function borderLines(topology) {
    const arcs = decodeArcs(topology);
    const owners = new Map();
    topology.objects.countries.geometries.forEach((geometry, country) => {
        for (const polygon of polygonsOf(geometry))
            for (const ring of polygon)
                for (const index of ring) {
                    const arc = index < 0 ? ~index : index;
                    if (!owners.has(arc)) owners.set(arc, new Set());
                    owners.get(arc).add(country);
                }
    });
    return [...owners].filter(([, countries]) => countries.size > 1).map(([arc]) => arcs[arc]);
}

const layers = [
    [1, landRings(read('land-110m.json'))],
    [2, landRings(read('land-50m.json'))],
    [3, borderLines(read('countries-110m.json'))],
    [4, borderLines(read('countries-50m.json'))],
];

const words = [];
for (const [kind, lines] of layers) {
    words.push(kind, lines.length, lines.reduce((sum, line) => sum + line.length, 0));
    for (const line of lines) words.push(line.length);
    for (const line of lines) for (const [lon, lat] of line) words.push(lon, lat);
}
const out = Buffer.alloc(12 + 4 * words.length);
out.write('NVWORLD1', 0, 'latin1');
out.writeUInt32LE(layers.length, 8);
words.forEach((word, i) => out.writeInt32LE(word, 12 + 4 * i));
fs.writeFileSync(target, out);
for (const [kind, lines] of layers)
    console.log(`layer ${kind}: ${lines.length} lines, ${lines.reduce((s, l) => s + l.length, 0)} points`);
console.log(`wrote ${target}: ${out.length} bytes`);
JS
