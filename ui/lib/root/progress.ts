// The navigation progress bar (its colours: app.css).
import NProgress from 'nprogress';
import 'nprogress/nprogress.css';

export function configureProgress(): void {
	NProgress.configure({ showSpinner: true, minimum: 0.16 });
}

export function showNavigationProgress(underWay: boolean): void {
	if (underWay) NProgress.start();
	else NProgress.done();
}
