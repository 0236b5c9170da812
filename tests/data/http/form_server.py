"""A loopback HTTP server for tests of multipart posts.

    form_server.py FOLDER

Listens on a free port of 127.0.0.1 and writes the port to FOLDER/port once it listens. Every
POST is answered as its query asks:

    status=N     the HTTP status (200)
    body=TEXT    the reply body ("SUCCESS")
    repeat=N     the body N times over (1)
    delay=S      seconds to wait before answering (0)
    silent=1     read the request and never answer
    record=0     do not keep the request (for large uploads)

Each kept request N (0, 1, ...) becomes the folder FOLDER/requestN: "parts" lists one line per
part of the multipart/form-data body, its name and its file name separated by a tab, and
"partK" holds the bytes of part K. The folder appears whole once the request is read.
"""
import http.server
import os
import re
import sys
import threading
import time
import urllib.parse

folder = sys.argv[1]
lock = threading.Lock()
forever = threading.Event()


def split_form(content_type, body):
    boundary = re.search(r'boundary="?([^";]+)"?', content_type).group(1).encode()
    delimiter = b'\r\n--' + boundary
    # The first segment is the preamble, the last the closing "--".
    for segment in (b'\r\n' + body).split(delimiter)[1:-1]:
        head, _, content = segment[2:].partition(b'\r\n\r\n')
        disposition = re.search(rb'(?im)^content-disposition:(.*)$', head).group(1)
        name = re.search(rb'\bname="([^"]*)"', disposition)
        file_name = re.search(rb'\bfilename="([^"]*)"', disposition)
        yield (name.group(1) if name else b''), (file_name.group(1) if file_name else b''), content


def keep(content_type, body):
    with lock:
        number = sum(1 for entry in os.listdir(folder) if entry.startswith('request'))
        target = os.path.join(folder, 'request%d' % number)
        building = target + '.tmp'
        os.mkdir(building)
        listing = b''
        for index, (name, file_name, content) in enumerate(split_form(content_type, body)):
            listing += name + b'\t' + file_name + b'\n'
            with open(os.path.join(building, 'part%d' % index), 'wb') as part:
                part.write(content)
        with open(os.path.join(building, 'parts'), 'wb') as parts:
            parts.write(listing)
        os.rename(building, target)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def do_POST(self):
        query = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query, keep_blank_values=True)
        option = lambda key, default: query.get(key, [default])[0]
        body = self.rfile.read(int(self.headers['Content-Length']))
        if option('silent', '0') == '1':
            forever.wait()
            return
        if option('record', '1') == '1':
            keep(self.headers['Content-Type'], body)
        time.sleep(float(option('delay', '0')))
        reply = option('body', 'SUCCESS').encode() * int(option('repeat', '1'))
        self.send_response(int(option('status', '200')))
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up on a slow answer is part of the tests.
        pass


server = Server(('127.0.0.1', 0), Handler)
with open(os.path.join(folder, 'port.tmp'), 'w') as port:
    port.write(str(server.server_address[1]))
os.rename(os.path.join(folder, 'port.tmp'), os.path.join(folder, 'port'))
server.serve_forever()
