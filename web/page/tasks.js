// SPDX-License-Identifier: GPL-3.0-or-later
// Steps of work split into tasks of their own, so that a slow phone draws and answers input
// between them.

// Lets the browser draw and handle input before the next step: after the next frame where the
// page is shown, after other waiting tasks where it is hidden (it draws no frames then).
export function nextTask() {
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        const post = () => channel.port2.postMessage(null);
        if (document.visibilityState === 'visible') requestAnimationFrame(post);
        else post();
    });
}

// Lets the browser handle input (and draw, if a frame is due) before the next step, without
// waiting for a frame: for steps that change nothing on the screen.
export function yieldTask() {
    if (globalThis.scheduler?.yield) return globalThis.scheduler.yield();
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(null);
    });
}

// How long to wait at most for the first content to show, where the browser does not say.
const FirstContentWait = 2000; // ms

// Resolves once the page's first content is on the screen: the browser reports it as the first
// contentful paint. Resolves at once where the browser does not report paints or the page is
// hidden (it draws nothing then), and after FirstContentWait at the latest.
export function firstContentShown() {
    const shown = () => performance.getEntriesByName('first-contentful-paint').length > 0;
    const reported = globalThis.PerformanceObserver?.supportedEntryTypes?.includes('paint') ?? false;
    if (!reported || document.visibilityState !== 'visible' || shown()) return Promise.resolve();
    return new Promise((resolve) => {
        const timer = setTimeout(done, FirstContentWait);
        const observer = new PerformanceObserver(() => {
            if (shown()) done();
        });
        function done() {
            clearTimeout(timer);
            observer.disconnect();
            resolve();
        }
        observer.observe({ type: 'paint', buffered: true });
    });
}
