"""The portal stand-in left running: serves the demo's pages to 16 clients
and checks that what the server holds stays bounded. Memory after the load
at most twice that after the first pass over the pages, open descriptors at
most about two a worker plus a constant, and, once a warehouse file was
rebuilt and every client served again, no descriptor on the deleted file.
Then the sign-in: 20 unknown and 20 known names with a wrong password (the
medians are printed, not judged: timings are the benchmarks' business), and
32 at once, whose peak memory stays within the verifications' bound. Then
3,000 requests each with a year of its own (long ones), after as many to
warm up: memory within 8 MB of where it stood. Last, 200 idle connections
and a few that send a byte every 3 s: the stylesheet still answers at once
on another, and the server closes the idle and the slow ones soon.

usage: load_test.py URL PID WAREHOUSE_BUILD WAREHOUSE_DIR LUMETRA
LUMETRA_LOAD_REQUESTS sets the number of requests: 20,000 is the measure
of record; the tests run 3,000, which keeps the sanitizer build's run near
a minute or two and still passes over every page some thirty times.
"""
import html
import http.client
import os
import re
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.parse

CLIENTS = 16
WORKERS = 64               # the stand-in's worker threads
DESCRIPTOR_CONSTANT = 48   # listening socket, logs, libraries, the clients' sockets
MAX_VERIFICATIONS = 4      # as the test's settings give it
VERIFICATION_BYTES = 64 << 20


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Client:
    """One keep-alive connection, as a browser tab keeps it."""

    def __init__(self, host, port):
        self.host, self.port = host, port
        self.conn = None

    def request(self, method, path, body=None):
        for attempt in range(3):
            try:
                if self.conn is None:
                    self.conn = http.client.HTTPConnection(self.host, self.port, timeout=120)
                headers = {}
                if body is not None:
                    headers["Content-Type"] = "application/x-www-form-urlencoded"
                self.conn.request(method, path, body=body, headers=headers)
                r = self.conn.getresponse()
                data = r.read()
                return r.status, data.decode("utf-8", "replace")
            except (http.client.HTTPException, OSError):
                if self.conn:
                    self.conn.close()
                self.conn = None
                if attempt == 2:
                    raise
        return None

    def close(self):
        if self.conn:
            self.conn.close()


def resident_bytes(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def descriptors(pid):
    """(all open descriptors, those on a deleted warehouse file)."""
    total = deleted = 0
    folder = "/proc/%d/fd" % pid
    for name in os.listdir(folder):
        try:
            target = os.readlink(os.path.join(folder, name))
        except OSError:
            continue
        total += 1
        if target.endswith(" (deleted)") and ".db" in target:
            deleted += 1
    return total, deleted


ROW_LINK = re.compile(r"montaURLDetalhamentoItem\('([^']*)'\);")
PAGE_LINK = re.compile(r'href="(/[a-z][^"#]*)"')


def row_links(page_url, text):
    """The pages a page's row links lead to, as the browser would open them."""
    out = []
    for m in ROW_LINK.finditer(html.unescape(text)):
        link = urllib.parse.unquote(m.group(1)).replace("\\'", "'").replace("\\\\", "\\")
        # A browser sends a blank in a link percent-encoded.
        out.append(urllib.parse.quote(urllib.parse.urljoin(page_url, link), safe="/?&=%:+,;@~!*'()"))
    return out


def pages_of(client):
    """The index's pages, and the first rows of each one level down."""
    status, index = client.request("GET", "/")
    if status != 200:
        fail("index: HTTP %d" % status)
    top = []
    for link in PAGE_LINK.findall(index):
        link = html.unescape(link)
        if link.startswith("/files/") or link.endswith((".css", ".js", ".png")) or "exportar" in link:
            continue
        if link not in top:
            top.append(link)
    pages = list(top)
    for page in top:
        status, text = client.request("GET", page)
        for link in row_links(page, text)[:2]:
            if link not in pages:
                pages.append(link)
    return pages


def serve(host, port, pages, count, errors):
    """`count` requests from CLIENTS clients, each walking the pages from
    its own starting point."""
    lock = threading.Lock()
    done = [0]

    def client_loop(n):
        c = Client(host, port)
        i = n * 7
        try:
            while True:
                with lock:
                    if done[0] >= count:
                        return
                    done[0] += 1
                page = pages[i % len(pages)]
                i += 1
                status, _ = c.request("GET", page)
                if status >= 500 and status != 503:
                    with lock:
                        errors.append("%s: HTTP %d" % (page, status))
        except Exception as e:  # a broken connection is a finding, not a crash
            with lock:
                errors.append("client %d: %s" % (n, e))
        finally:
            c.close()

    threads = [threading.Thread(target=client_loop, args=(n,)) for n in range(CLIENTS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def sign_in(client, user, password):
    body = urllib.parse.urlencode({"usuario": user, "senha": password})
    start = time.monotonic()
    status, text = client.request("POST", "/entrar", body)
    elapsed = time.monotonic() - start
    if status not in (200, 401) or "inválidos" not in text:
        fail("sign-in of %r: HTTP %d, not refused" % (user, status))
    return elapsed


def distinct_years(host, port, first, count):
    """`count` requests from 4 clients, each page with a year of its own,
    long: the index and a report page, as a link could name them."""
    lock = threading.Lock()
    next_one = [first]
    errors = []

    def client_loop():
        c = Client(host, port)
        try:
            while True:
                with lock:
                    n = next_one[0]
                    if n >= first + count:
                        return
                    next_one[0] += 1
                year = "2013%08d" % n + "9" * 3000
                page = ("/?ano=" if n % 2 else "/despesa-programa?visao=1&ano=") + year
                status, _ = c.request("GET", page)
                if status >= 500:
                    errors.append("%s: HTTP %d" % (page[:40], status))
        finally:
            c.close()

    threads = [threading.Thread(target=client_loop) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors:
        fail("%d failed requests with years of their own, first: %s" % (len(errors), errors[0]))


def idle_connections(host, port):
    """200 connections that send nothing and 8 that send a byte every 3 s;
    the stylesheet, asked on another, answers; the server then closes them."""
    idle = [socket.create_connection((host, port), timeout=30) for _ in range(200)]
    slow = [socket.create_connection((host, port), timeout=30) for _ in range(8)]
    stop = threading.Event()
    closed_slow = []

    def trickle(sock):
        request = b"GET /portal.css HTTP/1.1\r\nHost: x\r\n\r\n"
        try:
            for byte in request:
                sock.sendall(bytes([byte]))
                if stop.wait(3):
                    return
        except OSError:
            closed_slow.append(sock)
            return

    tricklers = [threading.Thread(target=trickle, args=(s,)) for s in slow]
    for t in tricklers:
        t.start()
    try:
        time.sleep(0.5)
        start = time.monotonic()
        c = Client(host, port)
        status, css = c.request("GET", "/portal.css")
        elapsed = time.monotonic() - start
        c.close()
        print("the stylesheet beside 200 idle and 8 slow connections: HTTP %d in %.0f ms" % (status, elapsed * 1e3))
        if status != 200 or "body" not in css:
            fail("the stylesheet beside idle connections: HTTP %d" % status)
        # Generous: held workers made it wait the idle connections' time out.
        if elapsed > 2.0:
            fail("the stylesheet took %.1f s beside idle connections" % elapsed)
        # The idle ones are closed after their idle time, the slow ones after
        # their read time: each reads the end of its connection.
        for sock in idle + slow:
            sock.settimeout(20)
        for sock in idle:
            try:
                if sock.recv(1) != b"":
                    fail("an idle connection received an answer")
            except socket.timeout:
                fail("an idle connection was not closed within 20 s")
            except ConnectionResetError:
                pass
        for sock in slow:
            try:
                while sock.recv(65536):
                    pass
            except socket.timeout:
                fail("a connection sending a byte every 3 s was not closed within 20 s")
            except OSError:
                pass
    finally:
        stop.set()
        for t in tricklers:
            t.join()
        for sock in idle + slow:
            sock.close()
    print("idle and slow connections closed by the server")


def main():
    url, pid, build, warehouse, lumetra = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
    count = int(os.environ.get("LUMETRA_LOAD_REQUESTS", "3000"))
    parsed = urllib.parse.urlparse(url)
    host, port = parsed.hostname, parsed.port

    first = Client(host, port)
    pages = pages_of(first)
    if len(pages) < 30:
        fail("only %d pages found" % len(pages))
    for page in pages:
        first.request("GET", page)
    first.close()
    rss_first = resident_bytes(pid)
    fds_first, _ = descriptors(pid)
    print("pages: %d; after the first pass: resident %.1f MB, %d descriptors"
          % (len(pages), rss_first / 1e6, fds_first))

    errors = []
    start = time.monotonic()
    serve(host, port, pages, count, errors)
    seconds = time.monotonic() - start
    rss_after = resident_bytes(pid)
    fds_after, deleted_after = descriptors(pid)
    print("after %d requests from %d clients (%.0f s, %.0f a second): resident %.1f MB (%.2fx), %d descriptors"
          % (count, CLIENTS, seconds, count / seconds, rss_after / 1e6, rss_after / rss_first, fds_after))
    if errors:
        fail("%d failed requests, first: %s" % (len(errors), errors[0]))

    # A warehouse rebuilt in place: every file moved over its old self.
    subprocess.run([build, warehouse, lumetra], check=True, stdout=subprocess.DEVNULL)
    _, deleted_rebuilt = descriptors(pid)
    serve(host, port, pages, CLIENTS * 4, errors)
    fds_rebuilt, deleted_served = descriptors(pid)
    print("warehouse rebuilt: %d descriptors on deleted files before, %d after every client was served; "
          "%d descriptors" % (deleted_rebuilt, deleted_served, fds_rebuilt))

    # Sign-in: as long for a name that has no account as for one that has.
    c = Client(host, port)
    known, unknown = [], []
    for i in range(20):
        unknown.append(sign_in(c, "ninguem%d" % i, "errada"))
        known.append(sign_in(c, "gestor", "errada%d" % i))
    print("sign-in, median of 20: known name %.1f ms, unknown name %.1f ms"
          % (statistics.median(known) * 1e3, statistics.median(unknown) * 1e3))
    c.close()

    base = resident_bytes(pid)
    peak = [base]
    stop = threading.Event()

    def watch():
        while not stop.is_set():
            peak[0] = max(peak[0], resident_bytes(pid))
            time.sleep(0.005)

    watcher = threading.Thread(target=watch)
    watcher.start()
    refused = []

    def one(n):
        cl = Client(host, port)
        try:
            sign_in(cl, "gestor" if n % 2 else "ninguem", "errada")
        except SystemExit:
            refused.append(n)
        finally:
            cl.close()

    visitors = [threading.Thread(target=one, args=(n,)) for n in range(32)]
    for t in visitors:
        t.start()
    for t in visitors:
        t.join()
    stop.set()
    watcher.join()
    bound = base + MAX_VERIFICATIONS * VERIFICATION_BYTES + (64 << 20)
    print("32 sign-ins at once: resident %.1f MB before, peak %.1f MB (bound %.1f MB)"
          % (base / 1e6, peak[0] / 1e6, bound / 1e6))

    if refused:
        fail("%d of the 32 sign-ins failed" % len(refused))
    if errors:
        fail("%d failed requests after the rebuild, first: %s" % (len(errors), errors[0]))
    if rss_after > 2 * rss_first:
        fail("resident memory grew from %.1f MB to %.1f MB" % (rss_first / 1e6, rss_after / 1e6))
    if fds_after > 2 * WORKERS + DESCRIPTOR_CONSTANT:
        fail("%d descriptors open after the load" % fds_after)
    if deleted_served:
        fail("%d descriptors still on deleted warehouse files" % deleted_served)
    if peak[0] > bound:
        fail("32 sign-ins took resident memory to %.1f MB" % (peak[0] / 1e6))

    # What the frame keeps of the years links name stays bounded.
    years = int(os.environ.get("LUMETRA_LOAD_YEARS", "3000"))
    distinct_years(host, port, 0, years)
    rss_warm = resident_bytes(pid)
    distinct_years(host, port, years, years)
    rss_years = resident_bytes(pid)
    print("%d requests with years of their own: resident %.1f MB after as many to warm up, %.1f MB after"
          % (years, rss_warm / 1e6, rss_years / 1e6))
    if rss_years > rss_warm + (8 << 20):
        fail("years of their own grew resident memory from %.1f MB to %.1f MB" % (rss_warm / 1e6, rss_years / 1e6))

    idle_connections(host, port)
    print("ok")


if __name__ == "__main__":
    main()
