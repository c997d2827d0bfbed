// Serves the built page on the loopback address: the right types for the module and the data,
// gzip for the clients that take it (as a web host would), every request revalidated (Last-Modified,
// 304: the service worker keeps the files, and its copy costs no second download). Prints
// "serving http://127.0.0.1:PORT/" once it listens. `server.bytesSent` counts the bytes of the
// bodies sent (compressed), for the figures.
//
//   node web/serve.mjs --root build-web/web [--port 8640] [--host 127.0.0.1]
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { createGzip } from "node:zlib";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = resolve(option("--root", "build-web/web"));
const port = Number(option("--port", "8640"));
const host = option("--host", "127.0.0.1");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};
// PNG pictures are compressed already; everything else shrinks.
const COMPRESS = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".json", ".webmanifest", ".svg"]);

export function startServer({ rootDir = root, listenPort = port, listenHost = host } = {}) {
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(rootDir, path));
    if (file !== rootDir && !file.startsWith(rootDir + sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    if (!stat.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const ext = extname(file);
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "Last-Modified": modified.toUTCString(),
    };
    const since = Date.parse(req.headers["if-modified-since"] || "");
    if (!Number.isNaN(since) && since >= modified.getTime()) {
      res.writeHead(304, headers).end();
      return;
    }
    const gzip = COMPRESS.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    if (gzip) {
      headers["Content-Encoding"] = "gzip";
      headers["Vary"] = "Accept-Encoding";
    } else {
      headers["Content-Length"] = stat.size;
    }
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    const body = gzip ? createReadStream(file).pipe(createGzip({ level: 6 })) : createReadStream(file);
    body.on("data", (chunk) => {
      server.bytesSent += chunk.length;
    });
    body.pipe(res);
  });
  server.bytesSent = 0;
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(listenPort, listenHost, () => resolvePromise(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer();
  const { port: bound } = server.address();
  console.log(`serving http://${host}:${bound}/`);
}
