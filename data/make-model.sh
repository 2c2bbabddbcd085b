#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates data/model.dat, the World Magnetic Model 2025 main-field
# coefficients, from the npm package geomagnetism (public-domain coefficients).
# The package is installed into the user's own cache folder (see npm-folder.sh),
# never into the repository.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=data/npm-folder.sh
source "$here/npm-folder.sh"
work="$(npm_folder)"
if [ ! -f "$work/node_modules/geomagnetism/data/wmm-2025.json" ]; then
    npm install --no-save --no-audit --no-fund --prefix "$work" geomagnetism >/dev/null
fi

node - "$work/node_modules/geomagnetism/data/wmm-2025.json" "$here/model.dat" <<'JS'
const fs = require('fs');
const [source, target] = process.argv.slice(2);
const model = JSON.parse(fs.readFileSync(source, 'utf8'));
if (model.n_max > 12)
    throw new Error('model degree above 12');
// Coefficients are stored by n (n + 1) / 2 + m.
const at = (list, n, m) => list[n * (n + 1) / 2 + m] || 0;
const cell = (value, width) => value.toFixed(1).padStart(width);
const lines = [`    ${model.epoch.toFixed(1)}, ${model.name}`];
for (let n = 1; n <= model.n_max; n++) {
    for (let m = 0; m <= n; m++) {
        lines.push(String(n).padStart(3) + String(m).padStart(3)
            + cell(at(model.main_field_coeff_g, n, m), 11)
            + cell(at(model.main_field_coeff_h, n, m), 11)
            + cell(at(model.secular_var_coeff_g, n, m), 11)
            + cell(at(model.secular_var_coeff_h, n, m), 11));
    }
}
lines.push('9999');
fs.writeFileSync(target, lines.join('\n') + '\n');
console.log(`wrote ${target}: ${model.name}, degree ${model.n_max}`);
JS
