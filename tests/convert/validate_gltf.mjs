// Khronos' glTF validator on each file named: one line a file,
// "FILE errors E warnings W", then each error's code and place. Exits 1 when
// any file has an error, 2 when the validator cannot run.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
let validator;
try {
  validator = require('gltf-validator');
} catch (error) {
  console.error(`gltf-validator is not installed: ${error.message}`);
  process.exit(2);
}

let failed = false;
for (const path of process.argv.slice(2)) {
  const bytes = new Uint8Array(await readFile(path));
  const report = await validator.validateBytes(bytes, {
    uri: path,
    maxIssues: 100,
    externalResourceFunction: () => Promise.reject(new Error('no files beside it')),
  });
  const { numErrors, numWarnings, messages } = report.issues;
  console.log(`${path} errors ${numErrors} warnings ${numWarnings}`);
  for (const message of messages) {
    if (message.severity <= 1) console.log(`  ${message.code} ${message.pointer ?? ''} ${message.message}`);
  }
  if (numErrors > 0) failed = true;
}
process.exit(failed ? 1 : 0);
