#!/usr/bin/python3
"""Stands in for the user's browser: browser.py URL, as the sign-in starts it.

It follows the authorization URL to the identity provider and its redirect to the listener. The
environment variable SIGNIN_BROWSER holds its instructions as JSON:

    ca        the root that the provider's certificate comes from; without it any is taken
    delay     seconds to wait first
    before    visits of the listener ahead of the real one: "head", "empty", "icon", "forged",
              "stateless", "refused-tls"
    tls       come back to the listener over TLS
    answer    come back with this query in place of the provider's, "{state}" standing for its state
    listener  the addresses to try in turn for the listener's localhost; by default [::1] and then
              127.0.0.1, as a browser that resolves localhost for itself does
    log       a file to write, at the end, the status and page of each visit
"""

import http.client
import json
import os
import socket
import ssl
import sys
import time
import urllib.parse

settings = json.loads(os.environ.get("SIGNIN_BROWSER", "{}"))
visits = []
listener = None  # Where the provider sends the browser back to.


def provider_context():
    context = ssl.create_default_context(cafile=settings.get("ca"))
    if not settings.get("ca"):
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
    return context


def listener_context():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    return context


def connect_to_listener():
    for address in settings.get("listener", ["::1", "127.0.0.1"]):
        try:
            return socket.create_connection((address, listener.port))
        except OSError as error:
            failure = error
    raise failure


def visit(url, method="GET", headers={}):
    parts = urllib.parse.urlsplit(url)
    target = parts.path + ("?" + parts.query if parts.query else "")
    to_listener = listener is not None and parts.port == listener.port
    if parts.scheme == "https":
        context = listener_context() if to_listener else provider_context()
        connection = http.client.HTTPSConnection(parts.hostname, parts.port, context=context)
    else:
        connection = http.client.HTTPConnection(parts.hostname, parts.port)
    if to_listener:
        connection.sock = connect_to_listener()
        if parts.scheme == "https":
            connection.sock = context.wrap_socket(connection.sock, server_hostname=parts.hostname)
    connection.request(method, target or "/", headers=headers)
    response = connection.getresponse()
    page = response.read().decode()
    connection.close()
    visits.append({"url": url, "method": method, "status": response.status, "page": page})
    return response


def with_query(url, **changes):
    parts = urllib.parse.urlsplit(url)
    query = dict(urllib.parse.parse_qsl(parts.query))
    query.update(changes)
    for name in [name for name, value in query.items() if value is None]:
        del query[name]
    return parts._replace(query=urllib.parse.urlencode(query)).geturl()


def browse():
    global listener
    time.sleep(settings.get("delay", 0))
    redirect = visit(sys.argv[1]).getheader("Location")
    listener = urllib.parse.urlsplit(redirect)
    if settings.get("tls"):
        redirect = listener._replace(scheme="https").geturl()

    for step in settings.get("before", []):
        if step == "head":
            visit(redirect, "HEAD")
        elif step == "empty":
            connect_to_listener().close()
        elif step == "icon":
            icon = listener._replace(path="/favicon.ico", query="").geturl()
            visit(icon, headers={"Referer": redirect})
        elif step == "forged":
            visit(with_query(redirect, state="forged", code="forged"))
        elif step == "stateless":
            visit(with_query(redirect, state=None, code="stateless"))
        elif step == "refused-tls":
            try:
                with connect_to_listener() as raw:
                    ssl.create_default_context(cafile=settings["ca"]).wrap_socket(
                        raw, server_hostname="localhost")
            except ssl.SSLError:
                visits.append({"url": "refused-tls"})

    if "answer" in settings:
        state = dict(urllib.parse.parse_qsl(listener.query))["state"]
        query = settings["answer"].replace("{state}", urllib.parse.quote(state))
        redirect = urllib.parse.urlsplit(redirect)._replace(query=query).geturl()
    visit(redirect)


try:
    browse()
except Exception as error:  # The test reads it in the log.
    visits.append({"error": repr(error)})
if "log" in settings:
    # A name of its own, so that a browser still finishing a visit cannot take another's file.
    part = f"{settings['log']}.{os.getpid()}.part"
    with open(part, "w", encoding="utf-8") as log:
        json.dump(visits, log)
    os.rename(part, settings["log"])
