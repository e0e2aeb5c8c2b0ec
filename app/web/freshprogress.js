// The test page only: it plays from fresh progress, as a native run with an empty data folder, so
// every replay starts alike; index.html?store=local gives it the browser's storage, as the page
// has, to test that progress survives a reload.
Module['freshProgress'] = !/[?&]store=local(&|$)/.test(location.search);
