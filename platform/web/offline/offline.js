// Offline play after the first visit: the service worker caches the page. Browsers offer service
// workers only in a secure context (https, or localhost); elsewhere the page plays as it is.
(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('offline play unavailable: ' + e);
    });
  });
})();
