// Page query options for tests and the game's makers, passed to the game as its command line:
//  ?autoplay            the bot plays, through the same input path as a finger
//  ?analytics-url=URL   upload the analytics batches to URL: only the page's own origin or a
//                       loopback address (a collector of one's own), so that a link cannot send
//                       a player's events to someone else's server
(function () {
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var args = [];
  if (query.has('autoplay')) args.push('--autoplay');
  var analytics = query.get('analytics-url');
  if (analytics) {
    var url = null;
    try { url = new URL(analytics, location.href); } catch (e) { }
    var loopback = url && /^(127\.0\.0\.1|localhost|\[::1\])$/.test(url.hostname);
    if (url && /^https?:$/.test(url.protocol) && (url.origin === location.origin || loopback))
      args.push('--analytics-url', url.href);
    else console.warn('tessera: ignoring an analytics address neither on this page\'s origin nor on loopback: ' + analytics);
  }
  Module['arguments'] = (Module['arguments'] || []).concat(args);
})();
