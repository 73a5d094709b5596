// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built page (a folder of static files) on the loopback address, for trying it out
// and for the browser tests. Any static host does the same job.
//
//     node web/serve.mjs [FOLDER] [PORT]     (defaults: build/web/site, 8080)

import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// Starts serving folder; resolves to the server once it listens (port 0: any free port).
export function serve(folder, port = 8080, host = '127.0.0.1') {
    const root = path.resolve(folder);
    const server = http.createServer(async (request, response) => {
        const url = new URL(request.url, 'http://localhost');
        const relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
        const file = path.resolve(root, relative);
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405).end();
            return;
        }
        if (file !== root && !file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await fs.readFile(file);
            response.writeHead(200, {
                'Content-Type': Types[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': 'no-cache',
                'X-Content-Type-Options': 'nosniff',
            });
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
        }
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const folder = process.argv[2] ?? 'build/web/site';
    const port = Number(process.argv[3] ?? 8080);
    const server = await serve(folder, port);
    const { address, port: bound } = server.address();
    console.log(`Brastel page: http://${address}:${bound}/  (Ctrl+C stops)`);
}
